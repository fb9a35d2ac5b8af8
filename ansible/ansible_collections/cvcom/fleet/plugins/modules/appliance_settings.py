# The desired settings of a site's appliances, applied with cvcom apply.

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: appliance_settings
short_description: Bring appliances to the settings of a settings document
version_added: 1.0.0
description:
  - Runs C(cvcom apply) on the site host. Each appliance is read, compared
    with the document and written only where it differs; the task reports
    C(changed) only when something was (or, in check mode, would be) written.
  - The desired state is a settings document, the one C(cvcom export) writes
    with C(format), C(version), C(kind), C(groups) and C(params). It comes
    from I(src) or I(document), or inline as I(groups) and I(params), which
    override the keys of the other two.
  - In check mode nothing is written (C(cvcom apply --dry-run)); the result
    lists what would change. With C(--diff) each appliance's changed keys are
    shown before and after, secrets as C(********).
  - An appliance that fails (wrong password, no answer, a refused value)
    fails the task with every appliance's result; the others are still done.
options:
  macs:
    description:
      - The appliances, by MAC. Without it every appliance of the document's
        kind that answers a discovery (I(kind) or the document's C(kind)).
    type: list
    elements: str
    default: []
  kind:
    description:
      - The product kind the document is for; sets the document's C(kind).
    type: int
  src:
    description:
      - A settings document file on the site host.
    type: path
  document:
    description:
      - A settings document as a dictionary, e.g. from
        C(lookup('file', 'site.json') | from_json) on the controller.
    type: dict
  groups:
    description:
      - Settings groups (C(lan), C(wan), C(ferrylink), C(harborline), C(dns)),
        each a dictionary of the keys cvcom's export writes for it.
    type: dict
  params:
    description:
      - Named parameters no group carries, as in cvcom's export.
    type: dict
  include:
    description:
      - Settings that must differ between appliances and are left out unless
        named here (C(lan.ip), C(DeviceName), C(harborline.clientId)).
    type: list
    elements: str
    default: []
  jobs:
    description:
      - Appliances served at once (cvcom C(--jobs)). Left to cvcom when not given.
    type: int
extends_documentation_fragment:
  - cvcom.fleet.cvcom
attributes:
  check_mode:
    support: full
  diff_mode:
    support: full
author:
  - CvComIf developers
"""

EXAMPLES = r"""
- name: Harborline server on every appliance of kind 2
  cvcom.fleet.appliance_settings:
    kind: 2
    groups:
      harborline:
        server: hl.example.net
        access: 2
    password: "{{ vault_appliance_password }}"

- name: Two appliances as a document on the controller says
  cvcom.fleet.appliance_settings:
    macs:
      - 02:43:56:00:00:01
      - 02:43:56:00:00:02
    document: "{{ lookup('ansible.builtin.file', 'site.json') | from_json }}"
    password: "{{ vault_appliance_password }}"
"""

RETURN = r"""
appliances:
  description: One result per appliance, in the order of I(macs) or the discovery.
  returned: when cvcom got as far as the appliances
  type: list
  elements: dict
  contains:
    mac:
      description: The appliance.
      type: str
    result:
      description: C(changed), C(unchanged), C(dry-run), C(failed) or C(skipped).
      type: str
    written:
      description: Requests that wrote.
      type: int
    changes:
      description: The keys that differ, C(name), C(from), C(to); secrets masked.
      type: list
      elements: dict
    step:
      description: Where a failed appliance stopped.
      type: str
    name:
      description: The result code's name of a failure (C(CV_AUTHENTICATION_FAILED), ...).
      type: str
changed_macs:
  description: The appliances that were (in check mode, would be) changed.
  returned: always
  type: list
  elements: str
failed_macs:
  description: The appliances that failed.
  returned: always
  type: list
  elements: str
"""

import json
import os
import tempfile

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.cvcom.fleet.plugins.module_utils.cvcom import (
    Cvcom, common_args, hide_secrets)

DOC_FORMAT = "cvcom-settings"
DOC_VERSION = 1


def build_document(module):
    p = module.params
    if p["src"] and p["document"] is not None:
        module.fail_json(msg="give src or document, not both")
    doc = {}
    if p["src"]:
        try:
            with open(p["src"], "rb") as f:
                doc = json.loads(f.read().decode("utf-8"))
        except (OSError, IOError, ValueError) as e:
            module.fail_json(msg="%s: %s" % (p["src"], e))
        if not isinstance(doc, dict):
            module.fail_json(msg="%s: not a settings document" % p["src"])
    elif p["document"] is not None:
        doc = dict(p["document"])
    doc.setdefault("format", DOC_FORMAT)
    doc.setdefault("version", DOC_VERSION)
    if p["groups"]:
        groups = dict(doc.get("groups") or {})
        for name, fields in p["groups"].items():
            merged = dict(groups.get(name) or {})
            merged.update(fields or {})
            groups[name] = merged
        doc["groups"] = groups
    if p["params"]:
        params = dict(doc.get("params") or {})
        params.update(p["params"])
        doc["params"] = params
    if p["kind"] is not None:
        doc["kind"] = p["kind"]
    if not doc.get("groups") and not doc.get("params"):
        module.fail_json(msg="the document names no setting: give src, document, groups or params")
    if not p["macs"] and "kind" not in doc:
        module.fail_json(msg="without macs the document's kind chooses the appliances: give kind")
    return doc


def diff_of(appliance):
    before = "".join("%s: %s\n" % (c["name"], shown(c.get("from"))) for c in appliance["changes"])
    after = "".join("%s: %s\n" % (c["name"], shown(c.get("to"))) for c in appliance["changes"])
    return dict(before_header=appliance["mac"], after_header=appliance["mac"],
                before=before, after=after)


def shown(v):
    return v if isinstance(v, str) else json.dumps(v)


def main():
    module = AnsibleModule(
        argument_spec=common_args(
            macs=dict(type="list", elements="str", default=[]),
            kind=dict(type="int"),
            src=dict(type="path"),
            document=dict(type="dict"),
            groups=dict(type="dict"),
            params=dict(type="dict"),
            include=dict(type="list", elements="str", default=[]),
            jobs=dict(type="int"),
        ),
        supports_check_mode=True,
    )
    p = module.params
    doc = build_document(module)
    hide_secrets(module, doc)
    cvcom = Cvcom(module)

    fd, path = tempfile.mkstemp(prefix="cvcom-settings-", suffix=".json",
                                dir=module.tmpdir)
    try:
        with os.fdopen(fd, "w") as f:
            json.dump(doc, f)
        args = []
        if p["macs"]:
            args += ["--mac", ",".join(p["macs"])]
        if p["jobs"] is not None:
            args += ["--jobs", str(p["jobs"])]
        args += ["apply", path]
        if p["include"]:
            args += ["--include", ",".join(p["include"])]
        if module.check_mode:
            args.append("--dry-run")
        r = cvcom.run(*args)
    finally:
        os.unlink(path)

    doc_out = r.doc if isinstance(r.doc, dict) else {}
    appliances = doc_out.get("appliances")
    if appliances is None:
        # Stopped before any appliance: a bad document, no password, ...
        module.fail_json(msg="cvcom apply: " + r.failure(), rc=r.rc, cvcom=r.doc)

    def would_change(a):
        if a.get("result") == "changed":
            return True
        return a.get("result") == "dry-run" and bool(a.get("changes"))

    changed_macs = [a["mac"] for a in appliances if would_change(a)]
    failed = [a for a in appliances if a.get("result") == "failed"]
    result = dict(changed=bool(changed_macs), appliances=appliances, changed_macs=changed_macs,
                  failed_macs=[a["mac"] for a in failed], rc=r.rc)
    if module._diff:
        result["diff"] = [diff_of(a) for a in appliances if would_change(a)]
    if failed or r.rc != 0:
        why = "; ".join("%s: %s%s" % (a["mac"], a.get("step", "?"),
                                      ": " + a["name"] if a.get("name") else "")
                        for a in failed)
        module.fail_json(msg="%d of %d appliances failed: %s" % (len(failed), len(appliances),
                                                                 why or r.failure()),
                         **result)
    module.exit_json(**result)


if __name__ == "__main__":
    main()
