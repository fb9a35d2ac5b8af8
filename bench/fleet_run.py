#!/usr/bin/python3
"""One timed `cvcom apply` with --jobs, next to its reference (scripts/bench
fleet, inside the lab, cvappliance logging its requests).

The reference is one discovery (none when the appliances are named with
--mac) plus the sum of the apply's round trips divided by the jobs: the
requests, counted in the appliances' request log, times the mean of one
exchange, measured with bench_fleet just before and just after the apply
against the same simulator. The client's CPU (user and system, start to
end) and its peak resident memory come from wait4().

  fleet_run.py BENCH_FLEET CVCOM DOCUMENT REQUEST_LOG --jobs J --count N
               [--by-mac] [--rounds R] [--pin "taskset -c 0"]
"""

import argparse
import json
import os
import re
import shlex
import subprocess
import time


def figures(text, key):
    return float(re.search(key + r"=([0-9.]+)", text).group(1))


def lines(path):
    with open(path) as f:
        return f.read().splitlines()


def main():
    p = argparse.ArgumentParser()
    p.add_argument("bench_fleet")
    p.add_argument("cvcom")
    p.add_argument("document")
    p.add_argument("log")
    p.add_argument("--jobs", type=int, required=True)
    p.add_argument("--count", type=int, required=True)
    p.add_argument("--by-mac", action="store_true")
    p.add_argument("--rounds", type=int, default=60)
    p.add_argument("--pin", default="")
    a = p.parse_args()
    pin = shlex.split(a.pin)

    def reference(*extra):
        r = subprocess.run(pin + [a.bench_fleet, "--count", str(a.count), "--rounds",
                                  str(a.rounds)] + list(extra),
                           capture_output=True, text=True, check=True)
        return r.stdout

    ref = reference() if a.by_mac else reference("--discovery")
    argv = [a.cvcom, "--jobs", str(a.jobs), "--json"]
    if a.by_mac:
        macs = ["02:43:56:%02X:%02X:%02X" % ((n >> 16) & 255, (n >> 8) & 255, n & 255)
                for n in range(1, a.count + 1)]
        argv += ["--mac", ",".join(macs)]
    argv += ["apply", a.document]
    before = len(lines(a.log))
    out_path = a.log + ".apply.json"
    with open(out_path, "w") as out, open(a.log + ".apply.err", "w") as err:
        t0 = time.monotonic()
        child = subprocess.Popen(pin + argv, stdout=out, stderr=err)
        _, status, usage = os.wait4(child.pid, 0)
        wall = time.monotonic() - t0
    after = len(lines(a.log))
    ref2 = reference()

    entries = [json.loads(l) for l in lines(a.log)[before:after] if l]
    requests = sum(1 for e in entries if e.get("kind") == "request")
    with open(out_path) as f:
        res = json.load(f)
    results = {}
    for x in res.get("appliances", []):
        results[x["result"]] = results.get(x["result"], 0) + 1
    disc = 0.0 if a.by_mac else figures(ref, "discovery_us") / 1e6
    ex = (figures(ref, "exchange_mean_us") + figures(ref2, "exchange_mean_us")) / 2 / 1e6
    budget = disc + requests * ex / a.jobs
    cpu = usage.ru_utime + usage.ru_stime
    print("jobs %d: apply %.3f s for %d appliances %s, %d requests, exit %d"
          % (a.jobs, wall, len(res.get("appliances", [])), results, requests,
             os.waitstatus_to_exitcode(status)))
    print("  reference: discovery %.3f s + %d x %.1f us / %d = %.3f s; ratio %.3f"
          % (disc, requests, ex * 1e6, a.jobs, budget, wall / budget))
    print("  cvcom: CPU %.1f us per request (start to end), peak resident %.1f MB"
          % (cpu * 1e6 / max(requests, 1), usage.ru_maxrss / 1024))
    print("  bench_fleet: exchange mean %.1f / %.1f us, median %.1f us"
          % (figures(ref, "exchange_mean_us"), figures(ref2, "exchange_mean_us"),
             figures(ref, "exchange_median_us")))


if __name__ == "__main__":
    main()
