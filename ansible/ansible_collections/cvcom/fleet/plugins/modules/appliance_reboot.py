# Reboots appliances of a site with cvcom reboot.

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: appliance_reboot
short_description: Reboot appliances of a site
version_added: 1.0.0
description:
  - Runs C(cvcom reboot) on the site host for each appliance. cvcom proves
    the credentials with a read first, so a wrong password or an appliance
    that does not answer is reported C(failed) and nothing was rebooted.
  - An appliance may restart before it answers the reboot request; as for
    cvcom, a reboot request without an answer (after the credentials were
    proved) counts as C(rebooting).
  - One appliance failing fails the task; the others are still rebooted.
  - In check mode nothing is sent; every appliance is reported as one that
    would reboot.
options:
  macs:
    description: The appliances to reboot, by MAC.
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
- name: Reboot one appliance
  cvcom.fleet.appliance_reboot:
    macs:
      - 02:43:56:00:00:01
    password: "{{ vault_appliance_password }}"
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
        C(rebooting), C(would reboot) (check mode), or C(failed) (nothing
        was rebooted).
      type: str
    msg:
      description: Why it failed, as cvcom named it.
      type: str
"""

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.cvcom.fleet.plugins.module_utils.cvcom import Cvcom, common_args


def main():
    module = AnsibleModule(
        argument_spec=common_args(macs=dict(type="list", elements="str", required=True)),
        supports_check_mode=True,
    )
    cvcom = Cvcom(module)
    results = []
    for mac in module.params["macs"]:
        if module.check_mode:
            results.append(dict(mac=mac, result="would reboot"))
            continue
        r = cvcom.run("--mac", mac, "reboot")
        if r.ok:
            results.append(dict(mac=mac, result="rebooting"))
        else:
            results.append(dict(mac=mac, result="failed", msg=r.failure()))

    bad = [a for a in results if a["result"] == "failed"]
    changed = any(a["result"] in ("rebooting", "would reboot") for a in results)
    if bad:
        module.fail_json(msg="; ".join("%s: %s" % (a["mac"], a["msg"]) for a in bad),
                         changed=changed, appliances=results)
    module.exit_json(changed=changed, appliances=results)


if __name__ == "__main__":
    main()
