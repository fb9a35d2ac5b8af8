#!/usr/bin/python3
"""cvcom's JSON output against its schemas (cli/schema/<command>.json).

Every command runs against cvappliance in LAN1, its successes and its
failures, and each object it prints must validate against the command's
schema. So that the schemas cannot pass anything, real outputs with one
field made wrong must fail, and on that field.

  schema_lab.py contract --cvcom P --cvappliance P --cvregsvr P --library P
"""

import copy
import json
import os
import sys

import jsonschema

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cvcom_lab  # noqa: E402
from cvcom_lab import check  # noqa: E402

SCHEMA_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "cli",
                          "schema")
VEL, HL, CORVANE_S = "02:43:56:00:00:01", "02:43:56:00:00:02", "02:43:56:00:00:03"
ABSENT = "02:43:56:00:00:99"
CONFIG = {"appliances": [
    {"preset": "vel7k", "mac": VEL, "deviceName": "Office",
     "params": {"PPPPassword": "isp-secret", "HLDomainToken": "tok-1"}},
    {"preset": "harborline", "mac": HL, "password": "Secret-1"},
    {"preset": "corvane-s", "mac": CORVANE_S},
]}


class Contract:
    def __init__(self):
        self.schemas = {}
        store = {}
        for name in os.listdir(SCHEMA_DIR):
            if name.endswith(".json"):
                with open(os.path.join(SCHEMA_DIR, name)) as f:
                    schema = json.load(f)
                jsonschema.Draft202012Validator.check_schema(schema)
                store[schema["$id"]] = schema
                self.schemas[name[:-5]] = schema
        self.store = store

    def errors(self, command, doc):
        schema = self.schemas[command]
        resolver = jsonschema.RefResolver.from_schema(schema, store=self.store)
        v = jsonschema.Draft202012Validator(schema, resolver=resolver)
        return list(v.iter_errors(doc))

    def valid(self, command, doc, what):
        errs = self.errors(command, doc)
        check(not errs, "%s: valid against %s.json%s" % (
            what, command, "" if not errs else " (%s)" % "; ".join(e.message for e in errs[:3])))


def deepest_paths(errors):
    """The document paths the errors point at, through oneOf and allOf."""
    paths = set()
    for e in errors:
        leaves = [e]
        while any(x.context for x in leaves):
            leaves = [c for x in leaves for c in (x.context or [x])]
        paths.update(tuple(x.absolute_path) for x in leaves)
    return paths


def group_contract(lab):
    contract = Contract()
    check(sorted(contract.schemas) == sorted([
        "common", "discover", "params", "lan", "wan", "ferrylink", "harborline", "dns", "get",
        "set", "passwd", "reboot", "reset", "export", "apply"]),
        "a schema for every command, and the shared parts")
    lab.start(CONFIG)
    outputs = {}

    def run(command, *argv, password="tulip", status=0, env=None):
        st, doc, err = lab.json(*argv, password=password, env=env)
        what = "cvcom %s" % " ".join(argv)
        check(st == status, "%s: exit %d (got %d: %s)" % (what, status, st, err.strip()))
        contract.valid(command, doc, what)
        outputs.setdefault(command, doc)
        return doc

    m = ["--mac", VEL]
    run("discover", "discover")
    run("params", "params")
    for group in ("lan", "wan", "ferrylink", "harborline", "dns"):
        run(group, *m, group)
        run(group, *m, "--show-secrets", group)
    run("lan", *m, "lan", "set", "--mask", "255.255.0.0")
    run("wan", *m, "wan", "set", "--mode", "static", "--ip", "10.1.2.3")
    run("ferrylink", *m, "ferrylink", "set", "--server", "fl.example.net")
    run("harborline", *m, "harborline", "set", "--server", "hl.example.net", "--access", "2")
    run("dns", *m, "dns", "set", "--primary", "9.9.9.9")
    run("get", *m, "get", "DeviceName")
    run("get", *m, "get", "HLServerPort")
    run("get", *m, "get", "0x8300:0x8331", "ip")
    run("get", *m, "get", "0x8300:0x8331")
    run("set", *m, "set", "DeviceName", "Front office")
    run("set", *m, "set", "WAN2Mode", "2")
    run("set", *m, "set", "0x0200:0x02E3", "integer", "120")

    doc = run("export", *m, "--show-secrets", "export")
    run("export", *m, "export")
    path = os.path.join(lab.dir, "schema-doc.json")
    with open(path, "w") as f:
        json.dump(doc, f)
    # The others' answers: changed (the harborline appliance logs in with its
    # own password, so it fails), a dry run, and skipped ones of other kinds.
    run("apply", "--mac", ",".join([VEL, HL]), "apply", "--dry-run", path, status=2)
    run("apply", "apply", path)
    apply_out = run("apply", "--mac", HL, "apply", path, status=2)
    check(apply_out.get("appliances", [{}])[0].get("result") == "failed",
          "apply with a refused login: the failed appliance is in the object")

    run("passwd", *m, "passwd", env={"CVCOM_NEW_PASSWORD": "N3w-pass!"})
    # reset brings back the factory password; reboot last, the appliance is
    # silent for a while after it.
    run("reset", *m, "--yes", "reset", password="N3w-pass!")
    run("reboot", *m, "reboot")

    # Failures: a call's result, and a usage error before anything is sent.
    run("lan", "--mac", HL, "lan", password="wrong", status=2)
    run("lan", "--mac", ABSENT, "lan", status=3)
    run("export", "--mac", ABSENT, "export", status=3)
    run("lan", *m, "lan", "set", "--ip", "300.1.1.1", status=64)
    run("apply", *m, "apply", os.path.join(lab.dir, "missing.json"), status=74)

    # Real outputs, one field made wrong: refused on that field.
    def at(d, path):
        for k in path[:-1]:
            d = d[k]
        return d

    cases = [  # command, path, bad value
        ("discover", ("appliances", 0, "mac"), "02-43-56-00-00-01"),
        ("discover", ("appliances", 0, "kind"), "2"),
        ("discover", ("appliances", 0, "skip"), "skipped"),
        ("discover", ("appliances", 0, "listed"), None),
        ("lan", ("ip",), "10.0.0.300"),
        ("wan", ("mode",), "bridge"),
        ("harborline", ("access",), 256),
        ("dns", ("useIspDns",), "on"),
        ("get", ("id",), "0x8300.0x8331"),
        ("export", ("format",), "cvcom-export"),
        ("export", ("version",), 2),
        ("export", ("groups", "lan", "gateway"), "10.0.0.254"),
        ("export", ("params", "HLServerPort"), 70000),
        ("export", ("params", "LAN2IP"), "10.0.0.1"),
        ("apply", ("appliances", 0, "result"), "done"),
        ("apply", ("dryRun",), "no"),
    ]
    for command, path, bad in cases:
        doc = copy.deepcopy(outputs.get(command, {}))
        try:
            at(doc, path)[path[-1]] = bad
        except (KeyError, IndexError, TypeError):
            check(False, "%s: a field %s to break" % (command, path))
            continue
        paths = deepest_paths(contract.errors(command, doc))
        check(path in paths or path[:-1] in paths,
              "%s with %s = %r: refused there (errors at %s)" % (command, "/".join(map(str, path)),
                                                                bad, sorted(paths)))
    # The failure objects: each needs its own keys.
    call = {"ok": False, "step": "login to " + VEL, "result": 2,
            "name": "CV_AUTHENTICATION_FAILED", "hint": "wrong password"}
    usage = {"ok": False, "exit": 64, "error": "--ip 300.1.1.1: not an IPv4 address"}
    for doc, drop in ((call, "step"), (call, "name"), (usage, "exit"), (usage, "error")):
        bad = {k: v for k, v in doc.items() if k != drop}
        check(contract.errors("lan", bad) != [], "a failure without %s: refused" % drop)


def main():
    return cvcom_lab.run_group("schema_lab.py", ("contract",), globals())


if __name__ == "__main__":
    sys.exit(main())
