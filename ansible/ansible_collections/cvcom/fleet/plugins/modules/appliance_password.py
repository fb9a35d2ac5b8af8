# Sets the login password of appliances of a site with cvcom passwd.

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: appliance_password
short_description: Set the login password of appliances of a site
version_added: 1.0.0
description:
  - For each appliance, first logs in with I(new_password), reading the LAN
    address. When that works the password is already set and nothing is
    changed; otherwise runs C(cvcom passwd), logging in with I(password).
  - As cvcom does, a change whose answer was lost counts as done when a
    login with the new password works; when that login gets no answer
    either, the appliance is reported with C(result) C(unknown), since
    either password may be the one in force.
  - In check mode only the login with I(new_password) is tried.
options:
  new_password:
    description:
      - The password to set. At least 8 characters, one of them not a letter
        (the appliance refuses others). Handed to cvcom in its environment.
    type: str
    required: true
  macs:
    description: The appliances, by MAC.
    type: list
    elements: str
    required: true
extends_documentation_fragment:
  - cvcom.fleet.cvcom
attributes:
  check_mode:
    support: full
author:
  - CvComIf developers
"""

EXAMPLES = r"""
- name: New password on two appliances
  cvcom.fleet.appliance_password:
    macs:
      - 02:43:56:00:00:01
      - 02:43:56:00:00:02
    password: "{{ vault_old_password }}"
    new_password: "{{ vault_new_password }}"
"""

RETURN = r"""
appliances:
  description: One result per appliance, in the order of I(macs).
  returned: always
  type: list
  elements: dict
  contains:
    mac:
      description: The appliance.
      type: str
    result:
      description: >-
        C(changed), C(unchanged) (the new password already worked),
        C(would change) (check mode), C(failed) (not changed), or C(unknown).
      type: str
    msg:
      description: Why it failed, as cvcom named it.
      type: str
"""

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.cvcom.fleet.plugins.module_utils.cvcom import (
    EXIT_AUTHENTICATION, EXIT_NO_ANSWER, Cvcom, common_args)


def one(module, cvcom, mac):
    p = module.params
    probe = cvcom.run("--mac", mac, "lan", password=p["new_password"])
    if probe.ok:
        return dict(mac=mac, result="unchanged")
    if probe.rc != EXIT_AUTHENTICATION:
        return dict(mac=mac, result="failed", msg=probe.failure())
    if module.check_mode:
        return dict(mac=mac, result="would change")
    r = cvcom.run("--mac", mac, "passwd", new_password=p["new_password"])
    if r.ok:
        return dict(mac=mac, result="changed")
    step = r.doc.get("step") if isinstance(r.doc, dict) else None
    if r.rc == EXIT_NO_ANSWER and step == "change password":
        return dict(mac=mac, result="unknown",
                    msg="no answer to the change nor to the login with the new password: "
                        "either password may be in force")
    return dict(mac=mac, result="failed", msg=r.failure())


def main():
    module = AnsibleModule(
        argument_spec=common_args(
            new_password=dict(type="str", required=True, no_log=True),
            macs=dict(type="list", elements="str", required=True),
        ),
        supports_check_mode=True,
    )
    cvcom = Cvcom(module)
    results = [one(module, cvcom, mac) for mac in module.params["macs"]]
    bad = [a for a in results if a["result"] in ("failed", "unknown")]
    changed = any(a["result"] in ("changed", "would change", "unknown") for a in results)
    if bad:
        module.fail_json(msg="; ".join("%s: %s" % (a["mac"], a["msg"]) for a in bad),
                         changed=changed, appliances=results)
    module.exit_json(changed=changed, appliances=results)


if __name__ == "__main__":
    main()
