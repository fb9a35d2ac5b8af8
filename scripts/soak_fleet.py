#!/usr/bin/env python3
"""cvcom apply to 254 appliances, round after round, with faults on.

Run by scripts/soak inside a lab whose LAN 1 runs cvappliance with
--preset vel7k --count 254 --control $LAB_DIR/ctl.sock. Each round writes
a document with the round's values to every appliance while some of them
drop a reply, answer twice, send a late answer of the previous request
first, or hold their replies past the library's wait, and while the
appliance being worked on is power-cycled. Then, with the faults off, a
dry run of the same document reads every appliance back: an appliance
that still differs must have been reported failed, and one reported
changed or unchanged must differ in nothing. One summary line per round,
and a line per failed appliance with why (cvcom resends a lost read or
write, so only the appliances whose every reply comes past the wait
should fail); exit 1 when any appliance broke that rule.
"""
import json
import os
import random
import subprocess
import sys
import threading
import time

CVCOM, SIM = sys.argv[1], sys.argv[2]
ROUNDS = int(os.environ.get("SOAK_ROUNDS", "10"))
COUNT = 254
LAB = os.environ["LAB_DIR"]
CTL = os.path.join(LAB, "ctl.sock")
MACS = ["02:43:56:00:00:%02X" % n for n in range(1, COUNT + 1)]


def ctl(*args):
    out = subprocess.run([SIM, "ctl", "--control", CTL, *args], check=True,
                         capture_output=True, text=True).stdout
    return json.loads(out) if out.strip() else {}


def document(round_no):
    return {
        "format": "cvcom-settings", "version": 1, "kind": 2,
        "groups": {"dns": {"primary": "9.9.%d.%d" % (round_no, round_no)}},
        "params": {"WAN2APN": "soak-%d" % round_no, "HLHeartBeat": 60 + round_no},
    }


def faults(rng):
    """Faults for this round on a few appliances each; returns a summary."""
    ctl("fault", "mac=all", "clear=true")
    picks = rng.sample(MACS, 24)
    kinds = {"drop": picks[0:8], "duplicate": picks[8:14], "staleFirst": picks[14:20],
             "delayMs": picks[20:22], "twice-dropped": picks[22:24]}
    for mac in kinds["drop"]:
        ctl("fault", "mac=" + mac, "drop=1")
    for mac in kinds["duplicate"]:
        ctl("fault", "mac=" + mac, "duplicate=-1")
    for mac in kinds["staleFirst"]:
        ctl("fault", "mac=" + mac, "staleFirst=3")
    for mac in kinds["delayMs"]:
        ctl("fault", "mac=" + mac, "delayMs=5500")  # later than the library waits
    for mac in kinds["twice-dropped"]:
        ctl("fault", "mac=" + mac, "drop=2")
    return kinds


def apply(path, dry_run, reboot_at=None):
    """Runs cvcom apply; while it runs, power-cycles the appliance it is
    working on once `reboot_at` appliances are done."""
    cmd = [CVCOM, "--json", "--mac", ",".join(MACS), "apply", path]
    if dry_run:
        cmd.insert(-1, "--dry-run")
    env = dict(os.environ, CVCOM_PASSWORD="tulip")
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env)
    rebooted = []

    def watch():
        for line in proc.stderr:
            # "cvcom: [k/n] MAC: ..." after each appliance
            if reboot_at is not None and not rebooted and "[%d/" % reboot_at in line:
                mac = MACS[reboot_at]  # the next one, being worked on now
                ctl("power", "mac=" + mac, "offMs=3000")
                rebooted.append(mac)

    t = threading.Thread(target=watch)
    t.start()
    out = proc.stdout.read()
    proc.wait()
    t.join()
    return proc.returncode, json.loads(out), rebooted


def main():
    rng = random.Random(int(os.environ.get("SOAK_SEED", "23")))
    broken = 0
    for r in range(1, ROUNDS + 1):
        path = os.path.join(LAB, "round%d.json" % r)
        with open(path, "w") as f:
            json.dump(document(r), f)
        kinds = faults(rng)
        t0 = time.monotonic()
        status, result, rebooted = apply(path, False, reboot_at=rng.randrange(20, COUNT - 20))
        took = time.monotonic() - t0
        ctl("fault", "mac=all", "clear=true")
        time.sleep(3.5)  # the power-cycled appliance is back
        _, check, _ = apply(path, True)

        reported = {a["mac"]: a["result"] for a in result["appliances"]}
        differs = {a["mac"]: len(a.get("changes", [])) for a in check["appliances"]
                   if a["result"] == "dry-run"}
        unread = [a["mac"] for a in check["appliances"] if a["result"] != "dry-run"]
        wrong = []
        for mac in MACS:
            said = reported.get(mac)
            if said is None:
                wrong.append((mac, "not reported"))
            elif said in ("changed", "unchanged") and differs.get(mac, 1) != 0:
                wrong.append((mac, "reported %s, holds other values" % said))
            elif said == "failed" and differs.get(mac, 1) != 0:
                pass  # reported failed and not written: as reported
        counts = {k: sum(1 for v in reported.values() if v == k)
                  for k in ("changed", "unchanged", "failed")}
        failed_ok = sum(1 for m, v in reported.items() if v == "failed" and differs.get(m) == 0)
        print("round %2d: %3d changed, %3d unchanged, %3d failed (%d of them hold the values "
              "anyway), %d wrong; exit %d; %.1f s; rebooted %s; faults on %d appliances; "
              "%d unreadable afterwards"
              % (r, counts["changed"], counts["unchanged"], counts["failed"], failed_ok,
                 len(wrong), status, took, ",".join(rebooted) or "none",
                 sum(len(v) for v in kinds.values()), len(unread)), flush=True)
        late = set(kinds["delayMs"])
        for a in result["appliances"]:
            if a["result"] == "failed":
                print("  failed %s (%s): %s %s; %d requests sent again"
                      % (a["mac"], "replies past the wait" if a["mac"] in late else "other fault",
                         a.get("step"), a.get("unanswered") or a.get("name", ""),
                         a.get("retries", 0)), flush=True)
        for mac, why in wrong:
            print("  %s: %s" % (mac, why), flush=True)
        broken += len(wrong)
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
