# Options every module of the collection shares: how cvcom is run and logs in.

from __future__ import absolute_import, division, print_function

__metaclass__ = type


class ModuleDocFragment(object):
    DOCUMENTATION = r"""
options:
  cvcom:
    description:
      - The cvcom program on the site host, a path or a name looked up in C(PATH).
    type: str
    default: cvcom
  user:
    description:
      - Login user name on the appliances.
    type: str
    default: admin
  password:
    description:
      - The appliances' password. Handed to cvcom in its environment
        (C(CVCOM_PASSWORD)), never on its command line.
      - Keep it in Ansible Vault.
    type: str
  default_login:
    description:
      - Log in as the wizard does, with the factory password first, then the
        master password or the MAC address as text, and only then I(password).
    type: bool
    default: false
  factory_password:
    description:
      - The factory password for I(default_login), where appliances ship with
        another than cvcom's default. Handed over in the environment.
    type: str
  master_password:
    description:
      - The master password for I(default_login). Handed over in the environment.
    type: str
  timeout:
    description:
      - How long cvcom waits for each reply, in milliseconds (cvcom C(--timeout)).
        Left to cvcom when not given.
    type: int
  retries:
    description:
      - How often cvcom sends a request again after no reply came (cvcom
        C(--retries)). Left to cvcom when not given.
    type: int
notes:
  - The module runs cvcom on the site host with C(--json) and reads nothing
    but its JSON output and exit status. Set C(CVCOM_REGISTRY) and the like
    with the task's C(environment) keyword.
  - cvcom broadcasts on the site host's networks; run it only where the
    appliances' LAN is.
"""
