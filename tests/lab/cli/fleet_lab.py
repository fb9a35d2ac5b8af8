#!/usr/bin/python3
"""Lab tests of cvcom export and apply against cvappliance in LAN1.

Export from one configured appliance, apply to three others of the same
kind, export again: equal but for the settings apply leaves out. An
appliance that stops answering halfway fails alone. A bad document sends
nothing (checked in the request log). With --jobs: each appliance gets the
same requests in the same order as with --jobs 1; a silent appliance and
one that refuses the login among many are reported and the others done.

  fleet_lab.py GROUP --cvcom P --cvappliance P --cvregsvr P --library P
  GROUP: copy | fault | refuse | jobs
"""

import copy
import json
import os
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cvcom_lab  # noqa: E402
from cvcom_lab import check  # noqa: E402

SRC = "02:43:56:00:00:01"
TARGETS = ["02:43:56:00:00:02", "02:43:56:00:00:03", "02:43:56:00:00:04"]
OTHER_KIND = "02:43:56:00:00:05"

# The source differs from the factory in (nearly) every writable setting.
SOURCE_PARAMS = {
    "LAN2IP": "192.168.7.1", "LAN2MASK": "255.255.0.0", "LAN2IPGW": "192.168.7.254", "LAN2Mode": 1,
    "0x8A00.0x8A70": 0, "PPPUserName": "isp-user", "PPPPassword": "isp-secret",
    "WANIP": "172.16.0.2", "WANMASK": "255.255.255.0", "WANGW": "172.16.0.1",
    "WAN2Mode": "2.0.0.0", "WAN2IP": "172.17.0.2", "WAN2GW": "172.17.0.1", "WAN2MobilePIN": "4321",
    "WAN2APN": "fleet.apn", "WAN2UserName": "w2-user", "WAN2PW": "w2-secret",
    "WAN2WIFISSID": "fleet-ssid", "WAN2WIFIKEY": "wifi-secret",
    "FLState": 1, "FLServerName": "fl.example.net",
    "HLServerAddr": "hl.example.net", "HLAccess": 2, "HLDomainToken": "tok-9",
    "HLClientID": "source-client", "HLHeartBeat": 90, "HLWebProxyAddr": "proxy.example.net",
    "HLWebProxyAccount": "px", "HLWebProxyPassword": "px-secret", "HLClientNatAddr": "nat.example",
    "MasterDNSIP": "10.9.9.9", "MasterDNSDomain": "corp.example", "MasterDNSSubnet": "10.9.0.0",
    "DNSUseISPAssigned": 0, "PrimaryDNSIP": "9.9.9.9", "SecondaryDNSIP": "1.1.1.1",
    "DNSServerAccess": 2, "DNSProxy": 1, "DHCPonLAN": 2,
}
CONFIG = {"appliances": [
    {"preset": "vel7k", "mac": SRC, "deviceName": "Source", "params": SOURCE_PARAMS},
    {"preset": "vel7k", "mac": TARGETS[0], "deviceName": "Target A"},
    {"preset": "vel7k", "mac": TARGETS[1], "deviceName": "Target B"},
    {"preset": "vel7k", "mac": TARGETS[2], "deviceName": "Target C"},
    {"preset": "harborline", "mac": OTHER_KIND},
]}
# What apply leaves out unless named: (section, group or None, key).
LEFT_OUT = [("groups", "lan", "ip"), ("params", None, "DeviceName"),
            ("groups", "harborline", "clientId")]
SECRETS = [("groups", "wan", "pppPassword"), ("groups", "harborline", "domainToken"),
           ("params", None, "WAN2PW"), ("params", None, "WAN2WIFIKEY"),
           ("params", None, "WAN2MobilePIN"), ("params", None, "HLWebProxyPassword")]


def field(doc, where):
    section, group, key = where
    d = doc.get(section, {})
    if group:
        d = d.get(group, {})
    return d.get(key, "<absent>")


def without(doc, fields):
    d = copy.deepcopy(doc)
    d.pop("mac", None)
    for section, group, key in fields:
        (d[section][group] if group else d[section]).pop(key, None)
    return d


def export(lab, mac, *extra):
    st, out, err = lab.cvcom("--mac", mac, *extra, "export", password="tulip")
    try:
        return st, json.loads(out), err
    except ValueError:
        return st, {}, err


def write_doc(lab, doc, name="doc.json"):
    path = os.path.join(lab.dir, name)
    with open(path, "w") as f:
        json.dump(doc, f)
    return path


def ctl(lab, *args):
    subprocess.run(["ip", "netns", "exec", lab.ns, lab.args.cvappliance, "ctl", "--control",
                    lab.control] + list(args), capture_output=True, check=True)


def writes(lab, mac, since=0):
    return [r for r in lab.requests(mac)[since:] if r.get("pdu") == "0xA3"]


# ------------------------------------------------------------------ groups

def group_copy(lab):
    lab.start(CONFIG)
    st, doc, err = export(lab, SRC, "--show-secrets")
    check(st == 0, "export: exit 0 (%s)" % err.strip())
    check((doc.get("format"), doc.get("version"), doc.get("kind"), doc.get("mac")) ==
          ("cvcom-settings", 1, 2, SRC), "export: format, version, kind and source")
    check(sorted(doc.get("groups", {})) == ["dns", "ferrylink", "harborline", "lan", "wan"],
          "export: every group")
    check(len(doc.get("params", {})) == 21, "export: every named parameter no group carries")
    cases = [  # where, exported as
        (("groups", "lan", "ip"), "192.168.7.1"), (("groups", "wan", "mode"), "static"),
        (("groups", "wan", "pppPassword"), "isp-secret"), (("groups", "ferrylink", "server"),
                                                          "fl.example.net"),
        (("groups", "harborline", "access"), 2), (("groups", "dns", "useIspDns"), False),
        (("params", None, "DeviceName"), "Source"), (("params", None, "WAN2Mode"), 2),
        (("params", None, "DNSProxy"), True), (("params", None, "HLHeartBeat"), 90)]
    for where, value in cases:
        check(field(doc, where) == value, "export: %s = %r (got %r)" % (where, value, field(doc, where)))

    st, plain, err = export(lab, SRC)
    check(st == 0 and all(field(plain, w) == "<absent>" for w in SECRETS),
          "export without --show-secrets: no secret in the document")
    check(without(plain, []) == without(doc, SECRETS), "export without secrets: the rest the same")

    path = write_doc(lab, doc)
    n = len(lab.requests())
    st, out, err = lab.cvcom("--mac", ",".join(TARGETS), "apply", "--dry-run", path, password="tulip")
    check(st == 0 and "dns.primary: 0.0.0.0 -> 9.9.9.9" in out,
          "apply --dry-run: shows what would change (%s)" % err.strip())
    check("wan.pppPassword:  -> ********" in out and "isp-secret" not in out,
          "apply --dry-run: secrets masked")
    check(not [r for r in lab.requests()[n:] if r.get("pdu") == "0xA3"], "apply --dry-run: no write")

    st, res, err = lab.json("--mac", ",".join(TARGETS), "apply", path, password="tulip")
    check(st == 0 and res.get("ok") is True, "apply to three: exit 0 (%s)" % err.strip())
    check([a.get("result") for a in res.get("appliances", [])] == ["changed"] * 3,
          "apply to three: each changed")
    check(len([l for l in err.splitlines() if l.startswith("cvcom: [")]) == 3,
          "apply: a progress line per appliance")

    for i, mac in enumerate(TARGETS):
        st, again, err = export(lab, mac, "--show-secrets")
        check(st == 0 and without(again, LEFT_OUT) == without(doc, LEFT_OUT),
              "export of %s after apply: equal but for the fields left out" % mac)
        check((field(again, LEFT_OUT[0]), field(again, LEFT_OUT[1])) == ("10.0.0.1", "Target " + "ABC"[i]),
              "%s keeps its own LAN address and device name" % mac)

    # Nothing differs now: nothing written.
    n = len(lab.requests(TARGETS[0]))
    st, res, err = lab.json("--mac", TARGETS[0], "apply", path, password="tulip")
    check(st == 0 and res["appliances"][0].get("result") == "unchanged" and
          not writes(lab, TARGETS[0], n), "apply again: unchanged, no write")

    # Only what differs is written, in one request for its group.
    ctl(lab, json.dumps({"cmd": "params", "mac": TARGETS[0], "params": {"PrimaryDNSIP": "8.8.8.8"}}))
    n = len(lab.requests(TARGETS[0]))
    st, res, err = lab.json("--mac", TARGETS[0], "apply", path, password="tulip")
    w = writes(lab, TARGETS[0], n)
    check(st == 0 and len(w) == 1 and len(w[0].get("items", [])) == 7,
          "apply after one change: the DNS group written once, whole")

    # Named per-appliance settings are written too.
    st, res, err = lab.json("--mac", TARGETS[1], "apply", "--include", "lan.ip,DeviceName", path,
                            password="tulip")
    s = lab.store(TARGETS[1])
    check(st == 0 and (s.get("0x0A60.0x0A30"), s.get("0x0200.0x02B0")) == ("192.168.7.1", "Source"),
          "apply --include lan.ip,DeviceName: written")

    # A document without secrets leaves each appliance's own.
    ctl(lab, json.dumps({"cmd": "params", "mac": TARGETS[2], "params": {"WAN2PW": "own-secret"}}))
    st, res, err = lab.json("--mac", TARGETS[2], "apply", write_doc(lab, plain, "plain.json"),
                            password="tulip")
    check(st == 0 and lab.store(TARGETS[2]).get("0x9200.0x9230") == "own-secret",
          "apply without secrets: the appliance keeps its own")

    # All that answer: those of the document's kind; the others skipped.
    st, res, err = lab.json("apply", path, password="tulip")
    got = {a["mac"]: a.get("result") for a in res.get("appliances", [])}
    check(st == 0 and got.get(OTHER_KIND) == "skipped" and got.get(SRC) == "unchanged"
          and len(got) == 5, "apply to all: another kind skipped, the rest done (%s)" % got)


def group_fault(lab):
    # The middle target answers slowly, so the apply is still reading or
    # writing it when it stops answering.
    config = copy.deepcopy(CONFIG)
    config["appliances"][2]["faults"] = {"delayMs": 150}
    lab.start(config)
    st, doc, err = export(lab, SRC, "--show-secrets")
    path = write_doc(lab, doc)
    slow = TARGETS[1]
    result = {}

    def run():
        result["r"] = lab.json("--mac", ",".join(TARGETS), "apply", path, password="tulip")

    t = threading.Thread(target=run)
    t.start()
    deadline = time.time() + 60
    while time.time() < deadline and not writes(lab, slow):
        time.sleep(0.02)
    ctl(lab, "fault", "mac=" + slow, "clear=true", "drop=-1")
    t.join(timeout=120)
    st, res, err = result.get("r", (None, {}, ""))
    got = {a["mac"]: a for a in res.get("appliances", [])}
    bad = got.get(slow, {})
    check(st == 3 and res.get("ok") is False, "appliance silent halfway: exit 3 (got %r)" % st)
    check(bad.get("result") == "failed" and bad.get("name") == "CV_COMMUNICATION_BROKEN"
          and bad.get("step", "").startswith("write") and bad.get("written", 0) >= 1,
          "the silent appliance: failed at a write after some were written (%s)" % bad)
    check(("[2/3] %s: failed at write" % slow) in err, "the silent appliance: on its progress line")
    for mac in (TARGETS[0], TARGETS[2]):
        check(got.get(mac, {}).get("result") == "changed", "%s: still done" % mac)
    s = lab.store(TARGETS[2])
    check(s.get("0x8300.0x8331") == "9.9.9.9", "the one after it: written through the end")
    ctl(lab, "fault", "mac=" + slow, "clear=true")


def group_refuse(lab):
    lab.start(CONFIG)
    st, good, err = export(lab, SRC)
    check(st == 0, "export: exit 0")

    def changed(fn):
        d = copy.deepcopy(good)
        fn(d)
        return d

    cases = [  # what, document, path named on stderr
        ("wrong type", changed(lambda d: d["groups"]["lan"].update(mask=24)), "groups.lan.mask"),
        ("flag as text", changed(lambda d: d["params"].update(DNSProxy="on")), "params.DNSProxy"),
        ("unknown name", changed(lambda d: d["params"].update(DNSProxyy=True)), "params.DNSProxyy"),
        ("unknown group field", changed(lambda d: d["groups"]["wan"].update(ipv6="::1")),
         "groups.wan.ipv6"),
        ("unknown group", changed(lambda d: d["groups"].update(vpn={})), "groups.vpn"),
        ("a group's field as a parameter", changed(lambda d: d["params"].update(LAN2IP="10.0.0.9")),
         "params.LAN2IP"),
        ("bad address", changed(lambda d: d["groups"]["dns"].update(primary="9.9.9")),
         "groups.dns.primary"),
        ("byte out of range", changed(lambda d: d["groups"]["ferrylink"].update(state=256)),
         "groups.ferrylink.state"),
        ("text beyond Latin-1", changed(lambda d: d["params"].update(WAN2APN="€")), "params.WAN2APN"),
        ("newer version", changed(lambda d: d.update(version=2)), "version"),
        ("other format", changed(lambda d: d.update(format="other")), "format"),
        ("unknown top-level name", changed(lambda d: d.update(extra=1)), "extra"),
    ]
    for what, doc, path in cases:
        err = cvcom_lab.refused_before_sending(
            lab, "apply, " + what, ["--mac", ",".join(TARGETS), "apply", write_doc(lab, doc)],
            password="tulip")
        check(path in err, "apply, %s: names %s" % (what, path))
    not_json = os.path.join(lab.dir, "broken.json")
    with open(not_json, "w") as f:
        f.write('{"format": "cvcom-settings",')
    cvcom_lab.refused_before_sending(lab, "apply, not JSON",
                                     ["--mac", TARGETS[0], "apply", not_json], password="tulip")
    cvcom_lab.refused_before_sending(lab, "apply, unknown --include",
                                     ["--mac", TARGETS[0], "apply", "--include", "nope",
                                      write_doc(lab, good)], password="tulip")
    cvcom_lab.refused_before_sending(lab, "several --mac for another command",
                                     ["--mac", ",".join(TARGETS), "lan"], password="tulip")


# Two sets of the same appliances: one applied to one after another, the
# other many at once. Their request logs must match appliance by appliance.
ONE_BY_ONE = ["02:43:56:00:01:%02X" % i for i in range(1, 9)]
AT_ONCE = ["02:43:56:00:02:%02X" % i for i in range(1, 9)]


def wire(lab, mac):
    """What an appliance received, without what differs between any two
    runs or between the two sets: the time, its own MAC, and the request id
    (each object numbers its own requests) with the datagram's length, which
    follows the id's BER length."""
    return [{k: v for k, v in r.items() if k not in ("time", "requestId", "bytes", "mac")}
            for r in lab.requests(mac)]


def group_jobs(lab):
    config = copy.deepcopy(CONFIG)
    for mac in ONE_BY_ONE + AT_ONCE:
        config["appliances"].append({"preset": "vel7k", "mac": mac})
    silent, refusing = AT_ONCE[5], AT_ONCE[2]
    config["appliances"].append({"preset": "vel7k", "mac": silent, "faults": {"drop": -1}})
    config["appliances"].append({"preset": "vel7k", "mac": refusing, "password": "other-pass1"})
    # The two odd ones replace their plain twins in the second set.
    config["appliances"] = [a for a in config["appliances"]
                            if not (a["mac"] in (silent, refusing) and "faults" not in a
                                    and "password" not in a)]
    lab.start(config)
    st, doc, err = export(lab, SRC, "--show-secrets")
    check(st == 0, "export: exit 0 (%s)" % err.strip())
    path = write_doc(lab, doc)

    st, res, err = lab.json("--jobs", "1", "--mac", ",".join(ONE_BY_ONE), "apply", path,
                            password="tulip")
    check(st == 0 and [a.get("result") for a in res.get("appliances", [])] == ["changed"] * 8,
          "--jobs 1: every appliance changed (%s)" % err.strip())
    st, res, err = lab.json("--jobs", "16", "--mac", ",".join(AT_ONCE), "apply", path,
                            password="tulip")
    got = res.get("appliances", [])
    check([a.get("mac") for a in got] == AT_ONCE, "--jobs 16: the table in the --mac order")
    check(res.get("ok") is False and st == 2,
          "--jobs 16: exit status of the first failure in that order, the refused login "
          "(got %r)" % st)
    by_mac = {a.get("mac"): a for a in got}
    bad = by_mac.get(refusing, {})
    check((bad.get("result"), bad.get("step"), bad.get("name"), bad.get("written")) ==
          ("failed", "login", "CV_AUTHENTICATION_FAILED", 0),
          "the appliance that refuses the login: failed at its login (%s)" % bad)
    bad = by_mac.get(silent, {})
    check((bad.get("result"), bad.get("step"), bad.get("name")) ==
          ("failed", "login", "CV_COMMUNICATION_BROKEN"),
          "the silent appliance: failed at its login, no answer (%s)" % bad)
    for mac in (refusing, silent):
        check(not writes(lab, mac), "%s: nothing written" % mac)
    for i, mac in enumerate(AT_ONCE):
        if mac in (refusing, silent):
            continue
        check(by_mac.get(mac, {}).get("result") == "changed", "%s: changed" % mac)
        check(lab.store(mac).get("0x8300.0x8331") == "9.9.9.9", "%s: has the document's DNS" % mac)
        a, b = wire(lab, mac), wire(lab, ONE_BY_ONE[i])
        first = next((n for n, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
        check(a == b and len(a) > 40,
              "%s: the same requests in the same order as with --jobs 1 (%d and %d, first "
              "difference at %d: %s / %s)" % (mac, len(a), len(b), first, a[first:first + 1],
                                              b[first:first + 1]))
    lines = [l for l in err.splitlines() if l.startswith("cvcom: [")]
    check(sorted(lines) == sorted("cvcom: [%d/8] %s: %s" % (
        i + 1, mac, "failed at login: CV_AUTHENTICATION_FAILED after 0 written" if mac == refusing
        else "failed at login: CV_COMMUNICATION_BROKEN after 0 written (no answer within "
             "1000 ms, sent 4 times); 3 requests sent again" if mac == silent
        else "%d written" % by_mac.get(mac, {}).get("written", -1))
        for i, mac in enumerate(AT_ONCE)), "--jobs 16: one progress line per appliance")

    # The same refused login one after another: reported the same way.
    st, res, err = lab.json("--jobs", "1", "--mac", ",".join([refusing, ONE_BY_ONE[0]]), "apply",
                            path, password="tulip")
    got = [(a.get("result"), a.get("step")) for a in res.get("appliances", [])]
    check(st == 2 and got == [("failed", "login"), ("unchanged", None)],
          "--jobs 1: the refused login failed, exit 2, the next one still done (%s)" % got)

    for jobs in ("0", "129", "x"):
        cvcom_lab.refused_before_sending(lab, "--jobs " + jobs,
                                         ["--jobs", jobs, "--mac", AT_ONCE[0], "apply", path],
                                         password="tulip")


LOSSY = ["02:43:56:00:03:%02X" % i for i in range(1, 7)]
NO_REBOOT_ANSWER = "02:43:56:00:03:10"


def group_loss(lab):
    # One appliance in ten misses a command or its reply; with --jobs 1 the
    # seed fixes which ones, so the run repeats exactly.
    config = {"appliances": [{"preset": "vel7k", "mac": mac} for mac in LOSSY] + [
        {"preset": "vel7k", "mac": NO_REBOOT_ANSWER,
         "capabilities": {"answerReboot": False, "rebootSilenceMs": 0}}]}
    lab.start(config, ("--loss", "0.1", "--seed", "29"))
    doc = {"format": "cvcom-settings", "version": 1, "kind": 2,
           "groups": {"dns": {"primary": "9.9.29.29"}},
           "params": {"WAN2APN": "lossy.apn", "HLHeartBeat": 77}}
    path = write_doc(lab, doc)
    st, res, err = lab.json("--jobs", "1", "--timeout", "200", "--retries", "6",
                            "--mac", ",".join(LOSSY), "apply", path, password="tulip")
    got = res.get("appliances", [])
    check(st == 0 and [a.get("result") for a in got] == ["changed"] * len(LOSSY),
          "--loss 0.1: every appliance changed (%s)" % err.strip())
    retries = [a.get("retries") for a in got]
    check(all(isinstance(n, int) and n >= 0 for n in retries) and sum(retries) >= 1,
          "the resends of each appliance in the JSON, some of them lost (%s)" % retries)
    for a in got:
        if a.get("retries"):
            check("; %d request%s sent again" % (a["retries"], "" if a["retries"] == 1 else "s")
                  in err, "%s: its resends on its progress line" % a["mac"])
    for mac in LOSSY:
        s = lab.store(mac)
        check(s.get("0x8300.0x8331") == "9.9.29.29", "%s: holds the document's DNS, read back" % mac)

    # A reboot whose answer never comes: sent once, and said so.
    n = len(lab.requests(NO_REBOOT_ANSWER))
    st, out, err = lab.cvcom("--timeout", "300", "--retries", "5", "--mac", NO_REBOOT_ANSWER,
                             "reboot", password="tulip")
    kinds = [r.get("kind") for r in lab.requests(NO_REBOOT_ANSWER)[n:]]
    # (The seed may lose the command itself on the way: then it is not logged.)
    check(kinds.count("reboot") <= 1, "reboot: never sent twice (%s)" % kinds)
    check(st == 0 and "reboot sent, no answer" in out,
          "reboot: says it was sent and got no answer (%r, %r)" % (out, err))


def main():
    return cvcom_lab.run_group("fleet_lab.py", ("copy", "fault", "refuse", "jobs", "loss"),
                               globals())


if __name__ == "__main__":
    sys.exit(main())
