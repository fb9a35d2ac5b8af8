"""cvappliance in a lab's LAN namespace for the Python lab tests: started
with a configuration, a request log and a control socket, ready once it
listens on port 8888; and its request log read back."""

import json
import os
import subprocess
import time


def start(cvappliance, ns, config, log, control, extra=()):
    """Writes `config` (a dict) next to the log, starts cvappliance in `ns`
    and waits (10 s at most) until it serves; returns the process."""
    path = os.path.splitext(log)[0] + "-appliances.json"
    with open(path, "w") as f:
        json.dump(config, f)
    proc = subprocess.Popen(
        ["ip", "netns", "exec", ns, cvappliance, "--quiet", "--config", path,
         "--log", log, "--control", control, *extra], stdin=subprocess.DEVNULL)
    for _ in range(100):
        out = subprocess.run(["ip", "netns", "exec", ns, "ss", "-Hulpn"],
                             capture_output=True, text=True).stdout
        if ":8888 " in out and os.path.exists(control):
            return proc
        if proc.poll() is not None:
            raise SystemExit("cvappliance ended at start")
        time.sleep(0.1)
    proc.terminate()
    raise SystemExit("cvappliance did not open port 8888")


def stop(proc):
    if proc:
        proc.terminate()
        proc.wait(timeout=10)


def requests(log, mac=None):
    """The request log's entries (of one MAC, upper-case, when given)."""
    entries = []
    if os.path.exists(log):
        with open(log) as f:
            for line in f:
                if line.strip():
                    entry = json.loads(line)
                    if mac is None or entry.get("mac", "").upper() == mac:
                        entries.append(entry)
    return entries
