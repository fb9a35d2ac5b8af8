# The appliances that answer at a site, and the settings of those asked for.

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: appliance_info
short_description: List the appliances of a site and read their settings
version_added: 1.0.0
description:
  - Runs C(cvcom discover) on the site host and returns every appliance that
    answers, with MAC, product, kind, device name and firmware.
  - For the appliances named in I(settings_for), also their settings as a
    settings document (C(cvcom export)), the same keys that
    M(cvcom.fleet.appliance_settings) takes.
  - Returns facts; writes nothing.
options:
  settings_for:
    description:
      - MAC addresses whose settings to read, or C(all) for every appliance
        listed by the discovery (those the wizard would skip are left out).
    type: list
    elements: str
    default: []
  show_secrets:
    description:
      - Include the secrets (passwords, keys, tokens) in the settings.
      - Only on a task with C(no_log) set; the module refuses otherwise.
    type: bool
    default: false
extends_documentation_fragment:
  - cvcom.fleet.cvcom
attributes:
  check_mode:
    support: full
author:
  - CvComIf developers
"""

EXAMPLES = r"""
- name: Find the appliances of the site
  cvcom.fleet.appliance_info:

- name: Read the settings of two appliances
  cvcom.fleet.appliance_info:
    settings_for:
      - 02:43:56:00:00:01
      - 02:43:56:00:00:02
    password: "{{ vault_appliance_password }}"

- name: Read every appliance's settings, secrets included
  cvcom.fleet.appliance_info:
    settings_for: all
    show_secrets: true
    password: "{{ vault_appliance_password }}"
  no_log: true
"""

RETURN = r"""
ansible_facts:
  description: Facts about the site's appliances.
  returned: always
  type: dict
  contains:
    cvcom_appliances:
      description:
        - Every appliance that answered, sorted by MAC, as C(cvcom discover)
          lists it (C(mac), C(product), C(display), C(kind), C(deviceName),
          C(firmware), C(listed), C(skip)).
      type: list
      elements: dict
    cvcom_settings:
      description: Settings documents by MAC, for those in I(settings_for).
      type: dict
"""

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.cvcom.fleet.plugins.module_utils.cvcom import Cvcom, common_args


def main():
    module = AnsibleModule(
        argument_spec=common_args(
            settings_for=dict(type="list", elements="str", default=[]),
            show_secrets=dict(type="bool", default=False),
        ),
        supports_check_mode=True,
    )
    p = module.params
    if p["show_secrets"] and not module.no_log:
        module.fail_json(msg="show_secrets returns passwords and keys: set no_log: true on the task")
    cvcom = Cvcom(module)

    found = cvcom.run("discover")
    if not found.ok:
        module.fail_json(msg="discovery failed: " + found.failure(), rc=found.rc, cvcom=found.doc)
    appliances = found.doc.get("appliances", [])

    wanted = p["settings_for"]
    if [m.lower() for m in wanted] == ["all"]:
        wanted = [a["mac"] for a in appliances if a.get("listed")]
    settings = {}
    failed = {}
    for mac in wanted:
        args = ["--mac", mac]
        if p["show_secrets"]:
            args.append("--show-secrets")
        r = cvcom.run(*(args + ["export"]))
        if r.ok:
            settings[r.doc.get("mac", mac)] = r.doc
        else:
            failed[mac] = r.failure()

    facts = dict(cvcom_appliances=appliances, cvcom_settings=settings)
    if failed:
        module.fail_json(msg="reading the settings failed for %s" % ", ".join(sorted(failed)),
                         failures=failed, ansible_facts=facts)
    module.exit_json(changed=False, ansible_facts=facts)


if __name__ == "__main__":
    main()
