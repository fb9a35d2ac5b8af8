#!/usr/bin/python3
"""The cvcom.fleet modules against a scripted cvcom: what they run (no
secret on a command line, the options passed through only when set, check
mode as a dry run), what they make of cvcom's JSON (changed, failed, the
diff, results after a lost answer), and what they refuse before running
anything. Each module runs as Ansible runs it on a host: a Python process
with its arguments in a file."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..")
COLLECTIONS = os.path.join(ROOT, "ansible")
MODULES = "ansible_collections.cvcom.fleet.plugins.modules."
A, B = "02:43:56:00:01:01", "02:43:56:00:01:02"

# Records each run (argv, the CVCOM_* environment, a settings document it
# was given) and answers by the first rule that matches the command word
# and the password.
FAKE_CVCOM = r'''#!/usr/bin/python3
import json, os, sys
here = os.path.dirname(os.path.abspath(__file__))
args = sys.argv[1:]
commands = ("discover", "export", "apply", "lan", "passwd", "reboot")
cmd = next((a for a in args if a in commands), None)
entry = {"argv": sys.argv, "env": {k: v for k, v in os.environ.items() if k.startswith("CVCOM_")}}
if cmd == "apply":
    with open(args[args.index("apply") + 1]) as f:
        entry["document"] = json.load(f)
with open(os.path.join(here, "runs.jsonl"), "a") as f:
    f.write(json.dumps(entry) + "\n")
with open(os.path.join(here, "rules.json")) as f:
    rules = json.load(f)
for r in rules:
    if r["cmd"] == cmd and r.get("password", os.environ.get("CVCOM_PASSWORD")) == \
            os.environ.get("CVCOM_PASSWORD"):
        print(json.dumps(r["out"]))
        sys.exit(r.get("rc", 0))
sys.exit(70)
'''

AUTH_FAILED = {"ok": False, "step": "login to " + B, "result": 2,
               "name": "CV_AUTHENTICATION_FAILED", "hint": "wrong password"}
NO_ANSWER = {"ok": False, "step": "change password", "result": 3,
             "name": "CV_COMMUNICATION_BROKEN", "hint": "no valid answer from the appliance"}


def dry_run(*changes_by_mac):
    return {"ok": True, "dryRun": True, "appliances": [
        {"mac": mac, "result": "dry-run", "written": 0, "changes": changes}
        for mac, changes in changes_by_mac]}


HL_CHANGES = [{"name": "harborline.server", "from": "", "to": "hl.example.net"},
              {"name": "harborline.domainToken", "from": "", "to": "********"}]


class Modules(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name
        self.cvcom = os.path.join(self.dir, "cvcom")
        with open(self.cvcom, "w") as f:
            f.write(FAKE_CVCOM)
        os.chmod(self.cvcom, 0o755)

    def tearDown(self):
        self.tmp.cleanup()

    def run_module(self, module, args, rules=(), check_mode=False, diff=False, no_log=False):
        with open(os.path.join(self.dir, "rules.json"), "w") as f:
            json.dump(list(rules), f)
        params = dict(args, cvcom=self.cvcom, _ansible_check_mode=check_mode,
                      _ansible_diff=diff, _ansible_no_log=no_log, _ansible_tmpdir=self.dir,
                      _ansible_remote_tmp=self.dir, _ansible_keep_remote_files=False)
        path = os.path.join(self.dir, "args.json")
        with open(path, "w") as f:
            json.dump({"ANSIBLE_MODULE_ARGS": params}, f)
        env = dict(os.environ, PYTHONPATH=COLLECTIONS)
        env = {k: v for k, v in env.items() if not k.startswith("CVCOM_")}
        r = subprocess.run([sys.executable, "-m", MODULES + module, path], capture_output=True,
                           text=True, env=env, cwd=self.dir)
        try:
            result = json.loads(r.stdout)
        except ValueError:
            self.fail("%s printed no result: %s %s" % (module, r.stdout, r.stderr))
        result["_stdout"] = r.stdout
        return result

    def runs(self):
        path = os.path.join(self.dir, "runs.jsonl")
        if not os.path.exists(path):
            return []
        with open(path) as f:
            return [json.loads(line) for line in f if line.strip()]

    # ------------------------------------------------------------ settings

    SETTINGS = {"kind": 2, "password": "Site-pw-1",
                "groups": {"harborline": {"server": "hl.example.net", "domainToken": "tok-x"}}}

    def test_check_mode_is_a_dry_run_with_the_diff_and_no_secret(self):
        res = self.run_module("appliance_settings", self.SETTINGS, check_mode=True, diff=True,
                              rules=[{"cmd": "apply", "out": dry_run((A, HL_CHANGES), (B, []))}])
        runs = self.runs()
        self.assertEqual(len(runs), 1)
        argv = runs[0]["argv"]
        self.assertIn("--json", argv)
        self.assertEqual(argv[-1], "--dry-run")
        self.assertNotIn("--mac", argv)
        self.assertEqual(runs[0]["env"].get("CVCOM_PASSWORD"), "Site-pw-1")
        self.assertFalse(any("Site-pw-1" in a or "tok-x" in a for a in argv))
        # The document cvcom read: the inline keys, format and kind added.
        self.assertEqual(runs[0]["document"], {
            "format": "cvcom-settings", "version": 1, "kind": 2,
            "groups": {"harborline": {"server": "hl.example.net", "domainToken": "tok-x"}}})
        self.assertFalse(os.path.exists(argv[argv.index("apply") + 1]), "document file left behind")
        self.assertTrue(res["changed"])
        self.assertEqual(res["changed_macs"], [A])
        self.assertEqual(res["diff"], [{
            "before_header": A, "after_header": A,
            "before": "harborline.server: \nharborline.domainToken: \n",
            "after": "harborline.server: hl.example.net\nharborline.domainToken: ********\n"}])
        self.assertNotIn("tok-x", res["_stdout"])
        self.assertNotIn("Site-pw-1", res["_stdout"])

    def test_what_cvcom_reports_decides_changed_and_failed(self):
        cases = [  # name, cvcom's answer, exit status, changed, failed, failed MACs
            ("unchanged", {"ok": True, "dryRun": False, "appliances": [
                {"mac": A, "result": "unchanged", "written": 0},
                {"mac": B, "result": "skipped", "why": "kind 5, the document is for kind 2"}]},
             0, False, False, []),
            ("changed", {"ok": True, "dryRun": False, "appliances": [
                {"mac": A, "result": "changed", "written": 1, "changes": HL_CHANGES}]},
             0, True, False, []),
            ("one failed", {"ok": False, "dryRun": False, "appliances": [
                {"mac": A, "result": "changed", "written": 1, "changes": HL_CHANGES},
                {"mac": B, "result": "failed", "written": 0, "step": "login", "code": 2,
                 "name": "CV_AUTHENTICATION_FAILED"}]}, 2, True, True, [B]),
            ("refused before any appliance", {"ok": False, "exit": 64,
                                              "error": "doc.json: groups.lan.mask: wants an IPv4"},
             64, False, True, []),
        ]
        for name, out, rc, changed, failed, failed_macs in cases:
            with self.subTest(name):
                res = self.run_module("appliance_settings", self.SETTINGS,
                                      rules=[{"cmd": "apply", "out": out, "rc": rc}])
                self.assertEqual(res.get("changed", False), changed)
                self.assertEqual(res.get("failed", False), failed)
                self.assertEqual(res.get("failed_macs", []), failed_macs)
                if failed_macs:
                    self.assertIn("CV_AUTHENTICATION_FAILED", res["msg"])
                    self.assertEqual(len(res["appliances"]), 2)
                elif failed:
                    self.assertIn("groups.lan.mask", res["msg"])

    def test_passed_through_only_when_set(self):
        rule = [{"cmd": "apply", "out": dry_run((A, []))}]
        cases = [  # name, extra options, options expected before the command
            ("none", {}, []),
            ("timeout and retries", {"timeout": 300, "retries": 2},
             ["--timeout", "300", "--retries", "2"]),
            ("macs and jobs", {"macs": [A, B], "jobs": 4}, ["--mac", A + "," + B, "--jobs", "4"]),
        ]
        for name, extra, expected in cases:
            with self.subTest(name):
                os.unlink(os.path.join(self.dir, "runs.jsonl")) if self.runs() else None
                self.run_module("appliance_settings", dict(self.SETTINGS, **extra), rules=rule,
                                check_mode=True)
                argv = self.runs()[0]["argv"]
                before = argv[argv.index("--user") + 2:argv.index("apply")]
                self.assertEqual(before, expected)

    def test_bad_arguments_stop_before_cvcom_runs(self):
        good = dict(self.SETTINGS)
        cases = [  # name, changed field, expected message
            ("no setting", {"groups": None}, "names no setting"),
            ("no kind nor macs", {"kind": None}, "give kind"),
            ("src and document", {"src": "/nonexistent.json", "document": {"params": {}}},
             "not both"),
            ("unreadable src", {"groups": None, "src": "/nonexistent.json"}, "/nonexistent.json"),
        ]
        for name, change, message in cases:
            with self.subTest(name):
                args = {k: v for k, v in dict(good, **change).items() if v is not None}
                res = self.run_module("appliance_settings", args)
                self.assertTrue(res.get("failed"))
                self.assertIn(message, res["msg"])
                self.assertEqual(self.runs(), [])

    # ------------------------------------------------------------ info

    def test_secrets_only_on_a_task_with_no_log(self):
        export = {"format": "cvcom-settings", "version": 1, "mac": A, "kind": 2,
                  "groups": {"harborline": {"server": "", "domainToken": "tok-x"}}, "params": {}}
        rules = [{"cmd": "discover", "out": {"ok": True, "count": 1, "appliances": [
            {"mac": A, "product": "VEL7K-4G Router", "display": "VEL7K-4G Router", "kind": 2,
             "deviceName": "", "firmware": "4.4.4150", "listed": True, "skip": None}]}},
                 {"cmd": "export", "out": export}]
        args = {"settings_for": ["all"], "show_secrets": True, "password": "Site-pw-1"}
        res = self.run_module("appliance_info", args, rules=rules)
        self.assertTrue(res.get("failed"))
        self.assertIn("no_log", res["msg"])
        self.assertEqual(self.runs(), [])

        res = self.run_module("appliance_info", args, rules=rules, no_log=True)
        self.assertFalse(res.get("failed"), res)
        export_run = self.runs()[1]["argv"]
        self.assertIn("--show-secrets", export_run)
        self.assertEqual(res["ansible_facts"]["cvcom_settings"][A]["groups"]["harborline"]
                         ["domainToken"], "tok-x")

    # ------------------------------------------------------------ password

    def test_password(self):
        new = "N3w-pass!"
        probe_ok = {"cmd": "lan", "password": new,
                    "out": {"ok": True, "mac": B, "ip": "10.0.0.1", "mask": "255.255.255.0"}}
        probe_refused = {"cmd": "lan", "password": new, "out": AUTH_FAILED, "rc": 2}
        changed = {"cmd": "passwd", "out": {"ok": True, "mac": B, "changed": True}}
        lost = {"cmd": "passwd", "out": NO_ANSWER, "rc": 3}
        cases = [  # name, rules, check mode, result, failed, commands run
            ("already set", [probe_ok, changed], False, "unchanged", False, ["lan"]),
            ("changed", [probe_refused, changed], False, "changed", False, ["lan", "passwd"]),
            ("check mode", [probe_refused, changed], True, "would change", False, ["lan"]),
            ("answers lost", [probe_refused, lost], False, "unknown", True, ["lan", "passwd"]),
        ]
        for name, rules, check_mode, result, failed, commands in cases:
            with self.subTest(name):
                os.unlink(os.path.join(self.dir, "runs.jsonl")) if self.runs() else None
                res = self.run_module("appliance_password",
                                      {"macs": [B], "password": "Old-pw-1", "new_password": new},
                                      rules=rules, check_mode=check_mode)
                self.assertEqual(res["appliances"][0]["result"], result)
                self.assertEqual(res.get("failed", False), failed)
                runs = self.runs()
                self.assertEqual([next(a for a in r["argv"] if a in ("lan", "passwd"))
                                  for r in runs], commands)
                for r in runs:
                    self.assertFalse(any(new in a or "Old-pw-1" in a for a in r["argv"]))
                if "passwd" in commands:
                    self.assertEqual((runs[1]["env"]["CVCOM_PASSWORD"],
                                      runs[1]["env"]["CVCOM_NEW_PASSWORD"]), ("Old-pw-1", new))
                self.assertNotIn(new, res["_stdout"])

    # ------------------------------------------------------------ reboot

    def test_reboot(self):
        rebooting = {"cmd": "reboot", "out": {"ok": True, "mac": A, "rebooting": True}}
        res = self.run_module("appliance_reboot", {"macs": [A]}, rules=[rebooting], check_mode=True)
        self.assertEqual((res["changed"], res["appliances"][0]["result"]), (True, "would reboot"))
        self.assertEqual(self.runs(), [])
        res = self.run_module("appliance_reboot", {"macs": [A, B], "password": "pw-1"},
                              rules=[{"cmd": "reboot", "password": "pw-1", "out": AUTH_FAILED,
                                      "rc": 2}])
        self.assertTrue(res["failed"])
        self.assertFalse(res["changed"])
        self.assertEqual([a["result"] for a in res["appliances"]], ["failed", "failed"])


if __name__ == "__main__":
    unittest.main()
