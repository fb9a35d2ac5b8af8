#!/usr/bin/python3
"""One timed `cvcom apply` with datagrams lost on purpose, then a read-back
(scripts/bench-loss, inside the lab, cvappliance in LAN 1).

The apply writes the document to every appliance the discovery finds; the
read-back is a dry run of the same document with a short wait and many
retries, so that it reports each appliance's differences however many
datagrams it loses: an appliance holds the document when it has none.

  loss_run.py CVCOM DOCUMENT --count N --jobs J [--timeout MS] [--retries N]
"""

import argparse
import json
import os
import subprocess
import sys
import time


def apply(cvcom, doc, *options, dry_run=False):
    t0 = time.monotonic()
    r = subprocess.run([cvcom, "--json", *options, "apply", doc] + (["--dry-run"] if dry_run else []),
                       capture_output=True, text=True)
    elapsed = time.monotonic() - t0
    try:
        res = json.loads(r.stdout)
    except ValueError:
        sys.exit("apply printed no JSON: %s" % r.stderr[-2000:])
    return r.returncode, res, r.stderr, elapsed


def main():
    p = argparse.ArgumentParser()
    p.add_argument("cvcom")
    p.add_argument("document")
    p.add_argument("--count", type=int, required=True)
    p.add_argument("--jobs", default="16")
    p.add_argument("--timeout")
    p.add_argument("--retries")
    p.add_argument("--label", default="")
    a = p.parse_args()
    options = ["--jobs", a.jobs]
    if a.timeout:
        options += ["--timeout", a.timeout]
    if a.retries:
        options += ["--retries", a.retries]

    st, res, err, elapsed = apply(a.cvcom, a.document, *options)
    got = res.get("appliances", [])
    results = {}
    for x in got:
        results[x["result"]] = results.get(x["result"], 0) + 1
    retries = [x.get("retries", 0) for x in got]
    failed = [x for x in got if x["result"] == "failed"]

    # Read back with the same losses: a short wait, many retries.
    vst, back, verr, _ = apply(a.cvcom, a.document, "--jobs", a.jobs, "--timeout", "100",
                               "--retries", "20", dry_run=True)
    holds = sum(1 for x in back.get("appliances", [])
                if x["result"] == "dry-run" and not x.get("changes"))
    print("%s: apply %.2f s, exit %d, %d appliances %s, %d requests sent again (most for one "
          "appliance %d); read back: %d of %d hold the document"
          % (a.label, elapsed, st, len(got), results, sum(retries), max(retries or [0]), holds,
             a.count))
    for x in failed[:5]:
        print("  failed: %s" % json.dumps(x))
    ok = st == 0 and len(got) == a.count and not failed and holds == a.count
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
