#!/usr/bin/python3
"""Lab tests of cvcom: every command against cvappliance in LAN1.

Runs inside the PC namespace of a lab (scripts/lab). Registers
libCvComIf.so in a registry of its own under $LAB_DIR, starts cvappliance
in the LAN1 namespace with a request log and a control socket, and runs
cvcom as a user would: exit status, stdout (JSON), stderr. What reached
the appliance is checked in its request log and its store (ctl get), so
"refused before anything is sent" and "nothing changed" are facts, not
hopes.

  cvcom_lab.py GROUP --cvcom P --cvappliance P --cvregsvr P --library P
  GROUP: discover | settings | params | latin1 | login | device | auto
"""

import argparse
import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import appliance_sim  # noqa: E402

MAC_VEL = "02:43:56:00:00:01"      # factory password
MAC_HL = "02:43:56:00:00:02"       # password Secret-1
MAC_S = "02:43:56:00:00:03"        # excluded model
MAC_UNKNOWN = "02:43:56:00:00:04"
MAC_BLOCKED = "02:43:56:00:00:05"  # "Already configured"
MAC_MACPW = "02:43:56:00:00:06"    # password = its MAC text
MAC_MASTER = "02:43:56:00:00:07"   # password = the master password
MAC_ABSENT = "02:43:56:00:00:99"

CONFIG = {"appliances": [
    {"preset": "vel7k", "mac": MAC_VEL, "deviceName": "Office"},
    {"preset": "harborline", "mac": MAC_HL, "password": "Secret-1"},
    {"preset": "corvane-s", "mac": MAC_S},
    {"preset": "unknown", "mac": MAC_UNKNOWN},
    {"preset": "corvane", "mac": MAC_BLOCKED, "capabilities": {"alreadyConfigured": True}},
    {"preset": "fieldbeacon", "mac": MAC_MACPW, "password": MAC_MACPW},
    {"preset": "qx240", "mac": MAC_MASTER, "password": "M4ster-pw"},
]}

failures = []


def check(cond, what):
    if cond:
        print("ok   " + what)
    else:
        print("FAIL " + what)
        failures.append(what)
    sys.stdout.flush()
    return cond


class Lab:
    def __init__(self, args):
        self.args = args
        self.dir = os.environ["LAB_DIR"]
        self.ns = os.environ.get("LAB_LAN1_NS", "")
        self.registry = os.path.join(self.dir, "registry.json")
        self.log = os.path.join(self.dir, "cli-requests.jsonl")
        self.control = os.path.join(self.dir, "cli-ctl.sock")
        self.sim = None
        env = dict(os.environ, CVCOM_REGISTRY=self.registry)
        subprocess.run([args.cvregsvr, "-s", args.library], env=env, check=True)

    def start(self, config, extra=()):
        self.sim = appliance_sim.start(self.args.cvappliance, self.ns, config, self.log,
                                       self.control, extra)

    def stop(self):
        appliance_sim.stop(self.sim)
        self.sim = None

    def cvcom(self, *argv, password=None, stdin=None, env=None, raw=False):
        """Runs cvcom without a terminal; returns (status, stdout, stderr),
        as text, or with raw as the bytes cvcom wrote."""
        e = {k: v for k, v in os.environ.items() if not k.startswith("CVCOM_")}
        e["CVCOM_REGISTRY"] = self.registry
        if password is not None:
            e["CVCOM_PASSWORD"] = password
        e.update(env or {})
        given = stdin or ""
        r = subprocess.run([self.args.cvcom] + list(argv), env=e,
                           input=given.encode() if raw else given, capture_output=True,
                           text=not raw, timeout=120, start_new_session=True)
        return r.returncode, r.stdout, r.stderr

    def json(self, *argv, **kw):
        st, out, err = self.cvcom("--json", *argv, **kw)
        try:
            return st, json.loads(out), err
        except ValueError:
            return st, {"unparsed": out}, err

    def requests(self, mac=None):
        """Request log lines (optionally of one MAC)."""
        return appliance_sim.requests(self.log, mac)

    def store(self, mac):
        r = subprocess.run(["ip", "netns", "exec", self.ns, self.args.cvappliance, "ctl",
                            "--control", self.control, "get", "mac=" + mac],
                           capture_output=True, text=True, check=True)
        doc = json.loads(r.stdout)
        for a in doc.get("appliances", []):
            if a["mac"].upper() == mac:
                return {k: v["value"] for k, v in a["params"].items()}
        raise SystemExit("no store for " + mac)


def refused_before_sending(lab, what, argv, status=64, **kw):
    before = len(lab.requests())
    st, out, err = lab.cvcom(*argv, **kw)
    check(st == status, "%s: exit %d (got %d: %s)" % (what, status, st, err.strip()))
    check(err.strip() != "", what + ": says why on stderr")
    check(len(lab.requests()) == before, what + ": nothing reached any appliance")
    return err


# ------------------------------------------------------------------ groups

def group_discover(lab):
    lab.start(CONFIG)
    st, doc, err = lab.json("discover")
    check(st == 0, "discover: exit 0")
    found = {a["mac"]: a for a in doc.get("appliances", [])}
    check(len(found) == 7, "discover: all 7 appliances, excluded and unknown too")
    check([a["mac"] for a in doc.get("appliances", [])] == sorted(found), "discover: sorted by MAC")
    expect = {
        MAC_VEL: (True, "VEL7K-4G Router", 2, None),
        MAC_HL: (True, "Harborline Edge 30", 5, None),
        MAC_S: (False, "", None, "excluded model"),
        MAC_UNKNOWN: (False, "", None, "unknown product"),
        MAC_BLOCKED: (True, "Corvane 5x", 0, "already configured"),
        MAC_MASTER: (True, "QX240-LTE Gat", 4, None),
    }
    for mac, (listed, display, kind, skip) in expect.items():
        a = found.get(mac, {})
        check((a.get("listed"), a.get("display"), a.get("kind"), a.get("skip")) ==
              (listed, display, kind, skip),
              "discover: verdict of %s (%s)" % (mac, a.get("product")))
    check(found.get(MAC_VEL, {}).get("deviceName") == "Office", "discover: device name")
    check(found.get(MAC_S, {}).get("product") == "Corvane S200", "discover: product of a skipped one")

    st, out, err = lab.cvcom("discover")
    check(st == 0, "discover text: exit 0")
    line = [l for l in out.splitlines() if l.startswith(MAC_S)]
    check(line and "skipped by the wizard: excluded model" in line[0], "discover text: skip marked")
    line = [l for l in out.splitlines() if l.startswith(MAC_VEL)]
    check(line and "VEL7K-4G Router" in line[0] and " 2 " in line[0], "discover text: name and kind")

    # Without --mac and with several appliances: the user must choose.
    st, out, err = lab.cvcom("lan", password="tulip")
    check(st == 64 and "--mac" in err, "several appliances and no --mac: usage error naming --mac")


def group_settings(lab):
    lab.start(CONFIG)
    m = ["--mac", MAC_VEL]
    st, doc, err = lab.json(*m, "lan", password="tulip")
    check(st == 0 and doc.get("ip") == "10.0.0.1" and doc.get("mask") == "255.255.255.0",
          "lan: factory address shown dotted")

    refused_before_sending(lab, "lan set --ip 300.1.1.1", m + ["lan", "set", "--ip", "300.1.1.1"],
                           password="tulip")
    refused_before_sending(lab, "lan set without values", m + ["lan", "set"], password="tulip")

    st, doc, err = lab.json(*m, "lan", "set", "--ip", "10.1.2.3", password="tulip")
    check(st == 0, "lan set --ip: exit 0")
    s = lab.store(MAC_VEL)
    check(s.get("0x0A60.0x0A30") == "10.1.2.3", "lan set: the appliance has the new address")
    check(s.get("0x0A60.0x0A40") == "255.255.255.0", "lan set: the mask not given stays")
    st, doc, err = lab.json(*m, "lan", password="tulip")
    check(doc.get("ip") == "10.1.2.3", "lan: read back")

    st, doc, err = lab.json(*m, "wan", "set", "--mode", "static", "--ip", "10.1.2.3", "--mask",
                            "255.255.255.0", "--gateway", "10.1.2.1", password="tulip")
    check(st == 0, "wan set static: exit 0")
    s = lab.store(MAC_VEL)
    check((s.get("0x8A00.0x8A70"), s.get("0x8A00.0x8A30"), s.get("0x8A00.0x8A40"),
           s.get("0x8A00.0x8A60")) == (0, "10.1.2.3", "255.255.255.0", "10.1.2.1"),
          "wan set: mode, address, mask, gateway stored")
    st, doc, err = lab.json(*m, "wan", "set", "--gateway", "10.1.2.254", password="tulip")
    st, doc, err = lab.json(*m, "wan", password="tulip")
    check((doc.get("mode"), doc.get("ip"), doc.get("gateway")) == ("static", "10.1.2.3", "10.1.2.254"),
          "wan set --gateway alone keeps the rest")
    refused_before_sending(lab, "wan set --mode bogus", m + ["wan", "set", "--mode", "bogus"],
                           password="tulip")
    refused_before_sending(lab, "wan set --gateway 10.1.2", m + ["wan", "set", "--gateway", "10.1.2"],
                           password="tulip")

    st, doc, err = lab.json(*m, "ferrylink", "set", "--server", "fl.example.net", "--state", "1",
                            password="tulip")
    check(st == 0, "ferrylink set: exit 0")
    st, doc, err = lab.json(*m, "ferrylink", password="tulip")
    check((doc.get("server"), doc.get("state"), doc.get("mode"), doc.get("capableModes")) ==
          ("fl.example.net", 1, 1, 3), "ferrylink: read back, mode kept")
    refused_before_sending(lab, "ferrylink set --mode 256", m + ["ferrylink", "set", "--mode", "256"],
                           password="tulip")

    st, doc, err = lab.json(*m, "harborline", "set", "--server", "hl.example.net", "--domain-token",
                            "tok-1", "--client-id", "c-17", password="tulip")
    check(st == 0, "harborline set: exit 0")
    st, doc, err = lab.json(*m, "harborline", password="tulip")
    check((doc.get("server"), doc.get("domainToken"), doc.get("clientId"), doc.get("access")) ==
          ("hl.example.net", "********", "c-17", 0), "harborline: read back, token masked")
    st, doc, err = lab.json(*m, "--show-secrets", "harborline", password="tulip")
    check(doc.get("domainToken") == "tok-1", "harborline --show-secrets: the token in clear")

    st, doc, err = lab.json(*m, "dns", "set", "--primary", "9.9.9.9", "--use-isp", "off",
                            "--master-domain", "corp.example", password="tulip")
    check(st == 0, "dns set: exit 0")
    st, doc, err = lab.json(*m, "dns", password="tulip")
    check((doc.get("primary"), doc.get("useIspDns"), doc.get("masterDomain"), doc.get("secondary"))
          == ("9.9.9.9", False, "corp.example", "0.0.0.0"), "dns: read back, others kept")
    refused_before_sending(lab, "dns set --use-isp maybe", m + ["dns", "set", "--use-isp", "maybe"],
                           password="tulip")


def group_params(lab):
    lab.start(CONFIG)
    m = ["--mac", MAC_VEL]
    st, doc, err = lab.json("params")
    params = doc.get("params", [])
    check(st == 0 and len(params) == 34, "params: 34 names")
    check(sum(1 for p in params if p["writable"]) == 33, "params: 33 writable")

    cases = [  # name, value given, value shown, store key, stored value
        ("MasterDNSIP", "192.168.1.1", "192.168.1.1", "0x8300.0x8350", "192.168.1.1"),
        ("DeviceName", "Büro 1", "Büro 1", "0x0200.0x02B0", "Büro 1"),
        ("DNSProxy", "on", True, "0x8300.0x8310", 1),
        ("DHCPonLAN", "2", 2, "0x8400.0x8410", 2),
        ("WAN2APN", "internet.apn", "internet.apn", "0x9A00.0x9218", "internet.apn"),
        ("HLHeartBeat", "-5", -5, "0x0200.0x02E3", -5),
        ("WAN2Mode", "2", 2, "0x9A00.0x9A70", "2.0.0.0"),
    ]
    for name, given, shown, key, stored in cases:
        st, doc, err = lab.json(*m, "set", name, given, password="tulip")
        check(st == 0, "set %s: exit 0 (%s)" % (name, err.strip()))
        check(lab.store(MAC_VEL).get(key) == stored, "set %s: stored on the appliance" % name)
        st, doc, err = lab.json(*m, "get", name, password="tulip")
        check(st == 0 and doc.get("value") == shown and doc.get("name") == name,
              "get %s: read back %r (got %r)" % (name, shown, doc.get("value")))
    st, doc, err = lab.json(*m, "get", "MasterDNSIP", password="tulip")
    check((doc.get("id"), doc.get("kind"), doc.get("type")) == ("0x8300:0x8350", "integer", "IpAddress"),
          "get NAME: id, kind and type shown")
    st, out, err = lab.cvcom(*m, "get", "DeviceName", password="tulip")
    check(st == 0 and out.startswith("DeviceName = Büro 1") and "string" in out, "get NAME: text form")

    # Text from standard input keeps secrets off the command line.
    st, doc, err = lab.json(*m, "set", "WAN2PW", "-", password="tulip", stdin="pw-from-stdin\n")
    check(st == 0 and lab.store(MAC_VEL).get("0x9200.0x9230") == "pw-from-stdin",
          "set NAME -: value read from stdin")

    # Raw access.
    st, doc, err = lab.json(*m, "set", "0x8300:0x8331", "ip", "8.8.4.4", password="tulip")
    check(st == 0 and lab.store(MAC_VEL).get("0x8300.0x8331") == "8.8.4.4", "set SUBJECT:ITEM ip")
    st, doc, err = lab.json(*m, "get", "-32000:0x8331", "ipaddress", password="tulip")
    check(st == 0 and doc.get("value") == "8.8.4.4", "get SUBJECT:ITEM TYPE, signed subject id")
    st, doc, err = lab.json(*m, "get", "0x0200:0x02B0", password="tulip")
    check(st == 0 and doc.get("value") == "Büro 1", "get SUBJECT:ITEM without type: text")
    st, doc, err = lab.json(*m, "get", "0x0200:0x02E3", password="tulip")
    check(st == 0 and doc.get("value") == -5, "get SUBJECT:ITEM without type: number")
    st, doc, err = lab.json(*m, "get", "0x7777:0x0001", "integer", password="tulip")
    check(st == 1 and doc.get("name") == "CV_SYNTAX_OR_SEMANTIC_ERROR",
          "get of an unknown item: exit 1 with its name")

    for what, argv in [
            ("set WAN_Mode (read-only)", ["set", "WAN_Mode", "1"]),
            ("set of an unknown name", ["set", "Nope", "1"]),
            ("get with the wrong case", ["get", "lan2ip"]),
            ("set MasterDNSIP 300.1.1.1", ["set", "MasterDNSIP", "300.1.1.1"]),
            ("set DNSProxy 2", ["set", "DNSProxy", "2"]),
            ("set DHCPonLAN x", ["set", "DHCPonLAN", "x"]),
            ("set SUBJECT:ITEM bad type", ["set", "0x8300:0x8331", "ipaddr", "1.1.1.1"]),
            ("set SUBJECT:ITEM oid", ["set", "0x8300:0x8331", "oid", "1"]),
            ("set SUBJECT without ITEM", ["set", "0x8300", "ip", "1.1.1.1"]),
            ("set SUBJECT:ITEM id too big", ["set", "0x18300:0x8331", "ip", "1.1.1.1"]),
            ("set integer out of range", ["set", "0x0200:0x02E3", "integer", "2147483648"]),
            ("set text beyond Latin-1", ["set", "DeviceName", "€uro"]),
            ("get NAME TYPE", ["get", "DeviceName", "string"])]:
        refused_before_sending(lab, what, m + argv, password="tulip")


# Group texts the appliance holds in Latin-1, one byte a character (é is
# 0xE9, ü 0xFC): each a text of its own, so that one shown in another's
# place shows too. Command, key shown, export group, item, text.
LATIN1_TEXTS = [
    ("wan", "pppUser", "wan", "0x8200.0x8220", "jürgen.café"),
    ("wan", "pppPassword", "wan", "0x8200.0x8230", "geheim-ü-é"),
    ("ferrylink", "server", "ferrylink", "0x8500.0x85C5", "fl.zürich-é.example"),
    ("harborline", "server", "harborline", "0x0200.0x02E1", "hl.genève-ü.example"),
    ("harborline", "domainToken", "harborline", "0x0200.0x02E7", "token-é-ü"),
    ("harborline", "clientId", "harborline", "0x0200.0x02E5", "client-ü-é"),
    ("dns", "masterDomain", "dns", "0x8300.0x8351", "büro-café.example"),
    ("dns", "masterSubnet", "dns", "0x8300.0x8353", "subnet-é-ü"),
]


def utf8_json(out):
    """cvcom's JSON output as read by a strict UTF-8 reader, or None."""
    try:
        return json.loads(out.decode("utf-8"))
    except ValueError:
        return None


def group_latin1(lab):
    lab.start({"appliances": [{"preset": "vel7k", "mac": MAC_VEL, "params": {
        item: text for _, _, _, item, text in LATIN1_TEXTS}}]})
    m = ["--mac", MAC_VEL, "--show-secrets"]
    for command in ("wan", "ferrylink", "harborline", "dns"):
        rows = [r for r in LATIN1_TEXTS if r[0] == command]
        st, out, err = lab.cvcom(*m, command, password="tulip", raw=True)
        check(st == 0, "%s with Latin-1 texts: exit 0 (%s)" % (
            command, err.decode(errors="replace").strip()))
        lines = out.splitlines()
        for _, key, _, _, text in rows:
            check(("%s: %s" % (key, text)).encode() in lines,
                  "%s text: %s shown in UTF-8 as %r" % (command, key, text))
        st, out, err = lab.cvcom("--json", *m, command, password="tulip", raw=True)
        doc = utf8_json(out) or {}
        check(st == 0 and doc.get("ok") is True, "%s --json with Latin-1 texts: exit 0" % command)
        for _, key, _, _, text in rows:
            check(doc.get(key) == text, "%s --json: %s is %r (got %r)" % (
                command, key, text, doc.get(key)))
    for form in ([], ["--json"]):
        st, out, err = lab.cvcom(*form, *m, "export", password="tulip", raw=True)
        doc = utf8_json(out) or {}
        what = " ".join(["export"] + form)
        check(st == 0 and "groups" in doc, "%s with Latin-1 texts: exit 0, a document" % what)
        for _, key, group, _, text in LATIN1_TEXTS:
            got = doc.get("groups", {}).get(group, {}).get(key)
            check(got == text, "%s: %s.%s is %r (got %r)" % (what, group, key, text, got))


def group_login(lab):
    lab.start(CONFIG)
    before = lab.store(MAC_VEL)
    st, out, err = lab.cvcom("--mac", MAC_VEL, "lan", "set", "--ip", "10.7.7.7", password="wrong")
    check(st == 2, "wrong password: exit 2 (got %d)" % st)
    check("CV_AUTHENTICATION_FAILED" in err and "wrong password" in err,
          "wrong password: name and hint on stderr")
    check(out == "", "wrong password: nothing on stdout")
    check(lab.store(MAC_VEL) == before, "wrong password: nothing changed on the appliance")
    check(not [r for r in lab.requests(MAC_VEL) if r.get("pdu") == "0xA3"],
          "wrong password: no write reached the appliance")
    st, doc, err = lab.json("--mac", MAC_VEL, "lan", password="wrong")
    check(st == 2 and doc.get("ok") is False and doc.get("name") == "CV_AUTHENTICATION_FAILED"
          and doc.get("result") == 2, "wrong password with --json: the failure as JSON")

    refused_before_sending(lab, "no password source", ["--mac", MAC_VEL, "lan"])
    refused_before_sending(lab, "bad MAC", ["--mac", "02:43:56:00:00", "lan"], password="tulip")
    refused_before_sending(lab, "MAC with a bad digit", ["--mac", "02:43:56:00:00:0g", "lan"],
                           password="tulip")
    refused_before_sending(lab, "user name with a colon", ["--mac", MAC_VEL, "--user", "a:b", "lan"],
                           password="tulip")
    refused_before_sending(lab, "unreadable password file",
                           ["--mac", MAC_VEL, "--password-file", "/nonexistent/pw", "lan"], status=74)
    refused_before_sending(lab, "unknown option", ["--mac", MAC_VEL, "lan", "--bogus"], password="tulip")

    pwfile = os.path.join(lab.dir, "pw.txt")
    with open(pwfile, "w") as f:
        f.write("Secret-1\n")
    st, doc, err = lab.json("--mac", MAC_HL, "--password-file", pwfile, "lan")
    check(st == 0 and doc.get("ip") == "10.0.0.1", "--password-file: logged in")

    n = len(lab.requests(MAC_MACPW))
    st, doc, err = lab.json("--mac", MAC_MACPW, "--default-login", "lan")
    tried = [r.get("errorStatus") for r in lab.requests(MAC_MACPW)[n:]]
    check(st == 0, "--default-login: the MAC text works")
    check(tried[:2] == [6, 0], "--default-login: factory password first, then the MAC text")

    st, doc, err = lab.json("--mac", MAC_MASTER, "--default-login", "lan",
                            env={"CVCOM_MASTER_PASSWORD": "M4ster-pw"})
    check(st == 0, "--default-login: the master password works")
    st, doc, err = lab.json("--mac", MAC_VEL, "--default-login", "lan")
    check(st == 0 and "factory password" in err, "--default-login: factory password, with a warning")
    st, doc, err = lab.json("--mac", MAC_HL, "--default-login", "lan")
    check(st == 2, "--default-login: both refused and no password: exit 2")
    st, doc, err = lab.json("--mac", MAC_HL, "--default-login", "lan", password="Secret-1")
    check(st == 0, "--default-login: falls back to the given password")

    start = time.time()
    st, out, err = lab.cvcom("--mac", MAC_ABSENT, "lan", password="tulip")
    check(st == 3 and "CV_COMMUNICATION_BROKEN" in err, "absent appliance: exit 3 after the wait")
    check(time.time() - start < 12, "absent appliance: one wait, not more")


def group_device(lab):
    lab.start(CONFIG)
    m = ["--mac", MAC_VEL]
    st, out, err = lab.cvcom(*m, "passwd", password="tulip", env={"CVCOM_NEW_PASSWORD": "short"})
    check(st == 1 and "at least 8 characters" in err, "passwd refused: exit 1 and the rule")
    check(lab.store(MAC_VEL).get("0x0400.0x0011") == "tulip", "passwd refused: password unchanged")
    refused_before_sending(lab, "passwd with an empty new password", m + ["passwd"],
                           password="tulip", env={"CVCOM_NEW_PASSWORD": ""})

    st, out, err = lab.cvcom(*m, "passwd", password="tulip", env={"CVCOM_NEW_PASSWORD": "N3w-pass!"})
    check(st == 0, "passwd: exit 0 (%s)" % err.strip())
    check(lab.cvcom(*m, "lan", password="tulip")[0] == 2, "passwd: the old password is refused")
    check(lab.cvcom(*m, "lan", password="N3w-pass!")[0] == 0, "passwd: the new password works")

    st, out, err = lab.cvcom(*m, "lan", "set", "--ip", "10.5.5.5", password="N3w-pass!")
    refused_before_sending(lab, "reset without --yes and no terminal", m + ["reset"],
                           password="N3w-pass!")
    check(lab.store(MAC_VEL).get("0x0A60.0x0A30") == "10.5.5.5", "reset refused: nothing changed")
    st, doc, err = lab.json(*m, "--yes", "reset", password="N3w-pass!")
    check(st == 0 and doc.get("reset") is True, "reset --yes: exit 0")
    check(lab.store(MAC_VEL).get("0x0A60.0x0A30") == "10.0.0.1", "reset: factory LAN address again")

    n = len(lab.requests(MAC_HL))
    st, doc, err = lab.json("--mac", MAC_HL, "reboot", password="Secret-1")
    check(st == 0 and doc.get("rebooting") is True, "reboot: exit 0")
    check("reboot" in [r.get("kind") for r in lab.requests(MAC_HL)[n:]], "reboot: command reached it")
    # (Another appliance: the rebooted one keeps silent for a while.)
    n = len(lab.requests(MAC_MACPW))
    st, doc, err = lab.json("--mac", MAC_MACPW, "reboot", password="wrong")
    time.sleep(0.3)
    check(st == 2 and "reboot" not in [r.get("kind") for r in lab.requests(MAC_MACPW)[n:]],
          "reboot with a wrong password: exit 2, no reboot sent")

    trace = os.path.join(lab.dir, "trace.txt")
    st, out, err = lab.cvcom("--mac", MAC_MASTER, "--trace", trace, "lan", password="M4ster-pw")
    traced = os.path.exists(trace) and os.path.getsize(trace) > 0
    check(st == 0 and (traced or "did not open the trace file" in err),
          "--trace: traced, or told that the library cannot")


def group_auto(lab):
    # No appliance at all.
    st, doc, err = lab.json("discover")
    check(st == 0 and doc.get("count") == 0, "discover with no appliance: empty, exit 0")
    st, out, err = lab.cvcom("lan", password="tulip")
    check(st == 69 and "no appliance" in err, "no appliance and no --mac: exit 69")

    lab.start({"appliances": [{"preset": "zq", "mac": MAC_VEL}]})
    st, doc, err = lab.json("lan", password="tulip")
    check(st == 0 and doc.get("mac") == MAC_VEL and MAC_VEL in err,
          "the only appliance found is used without --mac, and named")
    st, doc, err = lab.json("discover")
    a = (doc.get("appliances") or [{}])[0]
    check((a.get("display"), a.get("kind")) == ("ZQ-12", 0), "discover: ZQ row shown from ZQ on")


def run_group(script, groups, namespace):
    """Runs the group named on the command line (group_<name> in namespace)
    against a fresh lab; 0 when every check passed."""
    p = argparse.ArgumentParser()
    p.add_argument("group", choices=groups)
    p.add_argument("--cvcom", required=True)
    p.add_argument("--cvappliance", required=True)
    p.add_argument("--cvregsvr", required=True)
    p.add_argument("--library", required=True)
    args = p.parse_args()
    if not os.environ.get("LAB_ID"):
        raise SystemExit("%s runs only inside a lab (scripts/lab)" % script)
    lab = Lab(args)
    try:
        namespace["group_" + args.group](lab)
    finally:
        lab.stop()
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("all checks passed")
    return 0


def main():
    return run_group("cvcom_lab.py",
                     ("discover", "settings", "params", "latin1", "login", "device", "auto"),
                     globals())


if __name__ == "__main__":
    sys.exit(main())
