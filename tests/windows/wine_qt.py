#!/usr/bin/python3
"""Runs one Qt program of the Windows build under Wine, inside a lab
namespace (scripts/lab), with an X server of its own.

Wine's window functions need its X11 driver even when Qt draws on its
offscreen platform (Qt's event dispatcher owns a window), so the program
gets an Xvfb either way. Wine leaves the Unix variables named QT_* out of a
program's environment: the platform comes as an argument, and --env QT_*
goes into the prefix's user environment (HKCU\Environment), from which
Wine builds every program's environment. The program's exit status is ours.

  wine_qt.py --template DIR [--platform offscreen|windows] [--env K=V]...
             [--qtest] EXE [ARGS...]       (--platform none: no GUI)

--qtest: the program is a Qt Test; its log goes to a file (Qt Test's
output to a pipe is lost under Wine) and is printed from there.
"""

import argparse
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [HERE, os.path.join(HERE, "..", "lab", "support")]
import xvfb  # noqa: E402
from wine_lab import Wine  # noqa: E402


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--template", required=True)
    # none: a program without a GUI (QCoreApplication) takes no -platform.
    p.add_argument("--platform", choices=("offscreen", "windows", "none"), default="offscreen")
    p.add_argument("--env", action="append", default=[], metavar="K=V")
    p.add_argument("--timeout", type=int, default=300)
    p.add_argument("--qtest", action="store_true")
    p.add_argument("exe")
    p.add_argument("args", nargs=argparse.REMAINDER)
    a = p.parse_args()
    lab_dir = os.environ.get("LAB_DIR")
    if not lab_dir:
        sys.exit("wine_qt.py: run me inside scripts/lab (LAB_DIR is not set)")
    server = None
    wine = None
    try:
        server, display = xvfb.start(lab_dir)
        wine = Wine(lab_dir, a.template, display=display)
        env = dict(kv.split("=", 1) for kv in a.env)
        for k, v in env.items():
            if k.startswith("QT_"):
                st, _, err = wine.run("reg", "add", "HKCU\\Environment", "/v", k, "/d", v, "/f")
                if st != 0:
                    sys.exit("wine_qt.py: cannot set %s in the prefix (%s)" % (k, err.strip()))
        argv = [os.path.abspath(a.exe)]
        if a.platform == "offscreen":
            argv += ["-platform", "offscreen"]
        argv += a.args
        log = os.path.join(lab_dir, "qtest.txt")
        if a.qtest:
            argv += ["-o", "Z:" + log.replace("/", "\\") + ",txt"]
        try:
            r = subprocess.run(["wine"] + argv, env=dict(wine.env, **env),
                               stdin=subprocess.DEVNULL,
                               cwd=os.path.dirname(os.path.abspath(a.exe)), timeout=a.timeout)
        finally:
            if a.qtest and os.path.exists(log):
                with open(log, encoding="utf-8", errors="replace") as f:
                    sys.stdout.write(f.read())
                sys.stdout.flush()
        return r.returncode
    finally:
        if wine:
            wine.stop()
        if server:
            server.kill()
            server.wait()


if __name__ == "__main__":
    sys.exit(main())
