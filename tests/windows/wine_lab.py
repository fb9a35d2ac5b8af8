#!/usr/bin/python3
"""Lab tests of the Windows programs under Wine: CvComIf.dll, cvcom.exe and
the installer, against cvappliance in LAN1.

Runs inside the PC namespace of a lab (scripts/lab). Each run gets a Wine
prefix of its own ($LAB_DIR/wine, copied from a prepared template) whose
wineserver starts here, inside the namespace, so that the adapter list Wine
answers with is the lab's. The Windows programs run as a Windows user would
run them; what reached the appliance is read from its request log.

  wine_lab.py GROUP --windows-build DIR --template DIR --cvappliance P
                    [--cvcom P --cvregsvr P --library P]
  GROUP: installer | contract | cvcom | transport
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import time

MAC = "02:43:56:00:00:01"    # factory password
MAC2 = "02:43:56:00:00:02"   # the same kind, for the second client's apply
MAC_HL = "02:43:56:00:00:03"

CONFIG = {"appliances": [
    {"preset": "vel7k", "mac": MAC, "deviceName": "Office"},
    {"preset": "vel7k", "mac": MAC2, "deviceName": "Office"},
    {"preset": "harborline", "mac": MAC_HL, "password": "Secret-1"},
]}
# The contract test finds exactly one appliance.
CONTRACT_CONFIG = {"appliances": [{"preset": "vel7k", "mac": MAC}]}

CLSID = "{BD076786-45F0-4491-8F46-77DD0457295A}"
LIBID = "{145625B5-B30D-46F1-8736-E7C3FF7D393F}"
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "lab", "support"))
import appliance_sim  # noqa: E402
import xvfb  # noqa: E402

failures = []


def check(cond, what):
    print(("ok   " if cond else "FAIL ") + what)
    sys.stdout.flush()
    if not cond:
        failures.append(what)
    return cond


class Wine:
    """A prefix of its own with its wineserver started in this namespace;
    with `display`, Wine draws its windows on that X server."""

    def __init__(self, lab_dir, template, display=None):
        self.prefix = os.path.join(lab_dir, "wine")
        subprocess.run(["cp", "-a", template, self.prefix], check=True)
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("DISPLAY", "WAYLAND_DISPLAY") and not k.startswith("CVCOM_")}
        self.env.update(WINEPREFIX=self.prefix, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=")
        if display:
            self.env["DISPLAY"] = display
        # Detached, with no pipe of ours: Wine's helper processes outlive
        # the program that starts them and would hold a pipe open.
        subprocess.run(["setsid", "sh", "-c", "wineserver -p && wine wineboot -u"],
                       env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True, timeout=120)
        self.drive = os.path.join(self.prefix, "drive_c")

    def run(self, *argv, cwd=None, env=None, timeout=120):
        e = dict(self.env)
        e.update(env or {})
        r = subprocess.run(["wine"] + list(argv), env=e, cwd=cwd, capture_output=True,
                           stdin=subprocess.DEVNULL, timeout=timeout)
        out = r.stdout.decode("utf-8", "replace").replace("\r\n", "\n")
        err = r.stderr.decode("utf-8", "replace").replace("\r\n", "\n")
        return r.returncode, out, err

    def reg_query(self, key, value=None):
        argv = ["reg", "query", key] + (["/v", value] if value else [])
        st, out, _ = self.run(*argv)
        return st, out

    def stop(self):
        subprocess.run(["wineserver", "-k"], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


class Appliances:
    """cvappliance in LAN1, with its request log."""

    def __init__(self, args, lab_dir, config=CONFIG):
        self.log = os.path.join(lab_dir, "requests.jsonl")
        self.proc = appliance_sim.start(args.cvappliance, os.environ["LAB_LAN1_NS"], config,
                                        self.log, os.path.join(lab_dir, "ctl.sock"))

    def requests(self, mac=None):
        return appliance_sim.requests(self.log, mac)

    def stop(self):
        appliance_sim.stop(self.proc)


def install_dll(wine, build):
    """CvComIf.dll and cvcom.exe in C:\\cv, the DLL registered."""
    folder = os.path.join(wine.drive, "cv")
    os.makedirs(folder, exist_ok=True)
    for name in ("automation/CvComIf.dll", "cli/cvcom.exe"):
        shutil.copy(os.path.join(build, name), folder)
    st, _, err = wine.run("regsvr32", "/s", "C:\\cv\\CvComIf.dll")
    check(st == 0, "regsvr32 CvComIf.dll exits 0 (%d %s)" % (st, err.strip()))
    return folder


# --- installer ---------------------------------------------------------------

# What the installer puts beside setwright.exe (Qt and the MinGW runtime).
WIZARD_FILES = ("setwright.exe", "Qt6Core.dll", "Qt6Gui.dll", "Qt6Widgets.dll",
                "libstdc++-6.dll", "libgcc_s_seh-1.dll", "libwinpthread-1.dll",
                "platforms/qwindows.dll", "styles/qwindowsvistastyle.dll")


def SHORTCUT(wine):
    return os.path.join(wine.drive, "ProgramData", "Microsoft", "Windows", "Start Menu",
                        "Programs", "Appliance Setwright.lnk")


def run_installer(wine, build):
    """Installs the build's installer silently; its exit status."""
    setup = [f for f in os.listdir(build) if f.endswith("-setup.exe")]
    if not check(len(setup) == 1, "one installer in the build (%s)" % setup):
        return -1
    shutil.copy(os.path.join(build, setup[0]), wine.drive)
    st, _, _ = wine.run("C:\\" + setup[0], "/S", timeout=180)
    return st

def vbscript(wine, name, *args):
    """Runs one of the test's VBScripts with cscript; (status, lines)."""
    work = os.path.join(wine.drive, "scripts")
    os.makedirs(work, exist_ok=True)
    shutil.copy(os.path.join(HERE, "scripts", name), work)
    # cscript takes a Unix path starting with / for a switch: a relative one.
    st, out, err = wine.run("cscript", "//nologo", name, *args, cwd=work)
    return st, [l for l in out.split("\n") if l.strip()], err


def group_installer(args, lab_dir):
    wine = Wine(lab_dir, args.template)
    sim = Appliances(args, lab_dir)
    try:
        st = run_installer(wine, args.windows_build)
        check(st == 0, "silent install exits 0 (%d)" % st)
        folder = os.path.join(wine.drive, "Program Files", "CvComIf")
        for name in ("CvComIf.dll", "cvcom.exe", "uninstall.exe"):
            check(os.path.exists(os.path.join(folder, name)), "installed " + name)
        if args.wizard:
            for name in WIZARD_FILES:
                check(os.path.exists(os.path.join(folder, "Setwright", name)),
                      "installed Setwright\\" + name)
            check(os.path.exists(SHORTCUT(wine)), "the Start-menu shortcut is there")
            st, out, _ = wine.run("C:\\Program Files\\CvComIf\\Setwright\\setwright.exe",
                                  "--version")
            check(st == 0 and out.strip() == "setwright 9.6.21403",
                  "the installed setwright.exe loads its DLLs and answers (%r)" % out.strip())
        st, out = wine.reg_query(
            "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\CvComIf",
            "DisplayVersion")
        check(st == 0 and "9.6.21403" in out, "listed among the installed programs")
        st, out, _ = wine.run("cmd", "/c", "cvcom", "--version")
        check(st == 0 and out.strip() == "cvcom 9.6.21403",
              "cvcom found on the PATH (%r)" % out.strip())

        # A script that holds nothing but VARIANTs, as VBScript does.
        st, lines, err = vbscript(wine, "configure.vbs", MAC, "admin", "tulip", "Lab Site")
        print("\n".join("  | " + l for l in lines))
        check(lines and lines[-1] == "done", "the VBScript ran to its end (%s)" % err.strip())
        check("found " + MAC in lines, "the script found the appliance in the list")
        check("selected 0" in lines and "login 0" in lines, "selected and logged in")
        check("lan 10.0.0.1 255.255.255.0" in lines, "the script read the LAN address")
        check("name written 0" in lines and "name read Lab Site" in lines,
              "the script wrote the device name and read it back")
        names = [r for r in sim.requests(MAC)
                 if any(i.get("value") == "Lab Site" for i in r.get("items", []))]
        check(len(names) >= 1, "the appliance received the new device name")

        # Silent uninstall: the uninstaller copies itself away and returns,
        # so wait until its folder is gone.
        st, _, _ = wine.run("C:\\Program Files\\CvComIf\\uninstall.exe", "/S", timeout=120)
        check(st == 0, "silent uninstall starts (%d)" % st)
        for _ in range(300):
            if not os.path.exists(folder):
                break
            time.sleep(0.1)
        check(not os.path.exists(folder), "the install folder is gone")
        if args.wizard:
            check(not os.path.exists(SHORTCUT(wine)), "the Start-menu shortcut is gone")
        st, lines, _ = vbscript(wine, "create.vbs")
        check(lines and lines[-1].startswith("no object"),
              "CreateObject fails after the uninstall (%s)" % lines)
        for key in ("HKCR\\CvComIf.CCvComIf", "HKCR\\CvComIf.CCvComIf.1",
                    "HKCR\\CLSID\\" + CLSID, "HKCR\\TypeLib\\" + LIBID,
                    "HKCR\\Interface\\{F90FD7FB-5A3D-4F5B-AEE7-E427C33FD5FE}",
                    "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\CvComIf"):
            st, _ = wine.reg_query(key)
            check(st != 0, "no key " + key)
        st, out = wine.reg_query(
            "HKLM\\System\\CurrentControlSet\\Control\\Session Manager\\Environment", "Path")
        check("CvComIf" not in out, "the PATH no longer names the install folder")
    finally:
        sim.stop()
        wine.stop()


# --- contract ----------------------------------------------------------------

def group_contract(args, lab_dir):
    wine = Wine(lab_dir, args.template)
    sim = Appliances(args, lab_dir, CONTRACT_CONFIG)
    try:
        folder = install_dll(wine, args.windows_build)
        shutil.copy(os.path.join(args.windows_build, "tests/windows/contract_test.exe"), folder)
        st, out, err = wine.run("C:\\cv\\contract_test.exe", timeout=240)
        sys.stdout.write(out)
        sys.stderr.write(err)
        check(st == 0, "contract_test.exe passes (%d)" % st)
    finally:
        sim.stop()
        wine.stop()


# --- transport ---------------------------------------------------------------

def send_from_lan(payload):
    code = ("import socket,sys;s=socket.socket(socket.AF_INET,socket.SOCK_DGRAM);"
            "s.setsockopt(socket.SOL_SOCKET,socket.SO_BROADCAST,1);"
            "s.sendto(bytes.fromhex(sys.argv[1]),('255.255.255.255',8888))")
    subprocess.run(["ip", "netns", "exec", os.environ["LAB_LAN1_NS"], "/usr/bin/python3", "-c",
                    code, payload.hex()], check=True)


def group_transport(args, lab_dir):
    wine = Wine(lab_dir, args.template)
    try:
        folder = os.path.join(wine.drive, "cv")
        os.makedirs(folder, exist_ok=True)
        shutil.copy(os.path.join(args.windows_build, "tests/windows/transport_probe.exe"), folder)
        probe = subprocess.Popen(["wine", "C:\\cv\\transport_probe.exe"], env=wine.env,
                                 stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, text=True)
        lines = []
        for line in probe.stdout:
            lines.append(line.strip())
            if line.strip() == "ready":
                break
        pc = os.environ["LAB_PC_ADDR1"]
        check(any(l.startswith("adapter ") and l.endswith(" 1 " + pc) for l in lines),
              "GetAdaptersAddresses lists the lab interface %s as up (%s)" % (pc, lines))
        check("interfaces 1" in lines, "one per-interface socket, for the lab interface")
        for payload in (b"", b"x" * 3000, b"OBCR" + bytes(16)):
            send_from_lan(payload)
            time.sleep(0.2)
        out, _ = probe.communicate(timeout=30)
        got = [tuple(int(x) for x in l.split()[1:]) for l in out.split("\n")
               if l.startswith("datagram ")]
        print("  received: %s" % got)
        # Each kind at least once (a broadcast may arrive on two sockets),
        # nothing else: an empty one with length 0, an oversized one read
        # and reported longer than the buffer, a 20-byte one whole.
        check((0, 0) in got, "an empty datagram is read as 0 bytes")
        check(any(rc == 0 and n > 2048 for rc, n in got),
              "a 3000-byte datagram is read and reported longer than 2048 bytes")
        check((0, 20) in got, "a 20-byte datagram is read whole")
        check(all(rc == 0 and (n in (0, 20) or n > 2048) for rc, n in got),
              "no receive failed or returned anything else")
    finally:
        wine.stop()


# --- cvcom.exe beside the Linux cvcom ----------------------------------------

class LinuxCvcom:
    def __init__(self, args, lab_dir):
        self.exe = args.cvcom
        self.registry = os.path.join(lab_dir, "registry.json")
        subprocess.run([args.cvregsvr, "-s", args.library], check=True,
                       env=dict(os.environ, CVCOM_REGISTRY=self.registry))

    def run(self, *argv, password=None):
        e = {k: v for k, v in os.environ.items() if not k.startswith("CVCOM_")}
        e["CVCOM_REGISTRY"] = self.registry
        if password is not None:
            e["CVCOM_PASSWORD"] = password
        r = subprocess.run([self.exe] + list(argv), env=e, capture_output=True,
                           stdin=subprocess.DEVNULL, timeout=120, start_new_session=True)
        return r.returncode, r.stdout.decode(), r.stderr.decode()


def without_timing(entries):
    """Request log entries as the appliance saw them, less time and ids."""
    keep = []
    for e in entries:
        e = {k: v for k, v in e.items() if k not in ("time", "requestId", "from", "mac")}
        keep.append(e)
    return keep


def group_cvcom(args, lab_dir):
    wine = Wine(lab_dir, args.template)
    sim = Appliances(args, lab_dir)
    linux = LinuxCvcom(args, lab_dir)
    try:
        install_dll(wine, args.windows_build)

        def windows(*argv, password="tulip"):
            e = {"CVCOM_PASSWORD": password} if password is not None else {}
            return wine.run("C:\\cv\\cvcom.exe", *argv, env=e)

        same = [("discover",), ("--json", "discover"), ("--mac", MAC, "lan"),
                ("--mac", MAC, "--json", "lan"), ("--mac", MAC, "export"),
                ("--mac", MAC, "--json", "wan")]
        for argv in same:
            lst, lout, lerr = linux.run(*argv, password="tulip")
            wst, wout, werr = windows(*argv)
            check(lst == 0 and wst == lst and wout == lout,
                  "same output for cvcom %s (%d/%d)%s" % (
                      " ".join(argv), lst, wst,
                      "" if wout == lout else "\n  linux:   %r\n  windows: %r" % (lout, wout)))

        # apply: the same document, its dry run, then one real apply each on
        # two appliances that start alike.
        st, out, _ = linux.run("--mac", MAC, "export", password="tulip")
        doc = json.loads(out) if st == 0 else {}
        doc.setdefault("groups", {}).setdefault("ferrylink", {})["server"] = "fl.site7.example"
        doc.pop("mac", None)
        with open(os.path.join(lab_dir, "site.json"), "w") as f:
            json.dump(doc, f)
        shutil.copy(os.path.join(lab_dir, "site.json"), os.path.join(wine.drive, "cv"))
        for mac in (MAC, MAC2):
            lst, lout, _ = linux.run("--mac", mac, "--json", "apply", "--dry-run",
                                     os.path.join(lab_dir, "site.json"), password="tulip")
            wst, wout, _ = windows("--mac", mac, "--json", "apply", "--dry-run",
                                   "C:\\cv\\site.json")
            check(wst == lst and wout == lout,
                  "same dry run of apply on %s (%d/%d)%s" % (
                      mac, lst, wst, "" if wout == lout else "\n  %r\n  %r" % (lout, wout)))
        before1, before2 = len(sim.requests(MAC)), len(sim.requests(MAC2))
        lst, lout, lerr = linux.run("--mac", MAC, "apply", os.path.join(lab_dir, "site.json"),
                                    password="tulip")
        wst, wout, werr = windows("--mac", MAC2, "apply", "C:\\cv\\site.json")
        check(lst == 0 and wst == 0, "both applies succeed (%d %s / %d %s)" % (
            lst, lerr.strip(), wst, werr.strip()))
        log1 = without_timing(sim.requests(MAC)[before1:])
        log2 = without_timing(sim.requests(MAC2)[before2:])
        check(log1 and log1 == log2,
              "the appliance's request log of one apply is the same for both (%d/%d lines)"
              % (len(log1), len(log2)))

        # The library's trace, through its export, as on Linux.
        st, _, err = windows("--trace", "C:\\cv\\trace.txt", "--mac", MAC, "lan")
        trace = os.path.join(wine.drive, "cv", "trace.txt")
        text = open(trace, errors="replace").read() if os.path.exists(trace) else ""
        check(st == 0 and "Sending on socket [" in text and "Receive on socket [" in text,
              "--trace makes the DLL write its trace (%d %s)" % (st, err.strip()))

        # Bad input, as on Linux.
        st, _, err = windows("--no-such-option")
        check(st == 64, "an unknown option exits 64 (%d)" % st)
        before = len(sim.requests())
        st, _, err = windows("--mac", MAC, "set", "DeviceName", "Caf\u00e9 \u03a9")
        lst, _, lerr = linux.run("--mac", MAC, "set", "DeviceName", "Caf\u00e9 \u03a9",
                                 password="tulip")
        check(st == lst and st != 0 and len(sim.requests()) == before,
              "a text beyond the code page is refused before anything is sent (%d/%d: %s)"
              % (st, lst, err.strip()))
        st, _, _ = wine.run("regsvr32", "/u", "/s", "C:\\cv\\CvComIf.dll")
        check(st == 0, "regsvr32 /u exits 0")
        st, _, err = windows("discover")
        check(st == 69 and "regsvr32" in err,
              "without registration cvcom says how to register (%d %s)" % (st, err.strip()))
    finally:
        sim.stop()
        wine.stop()


# --- setwright -----------------------------------------------------------------

WIZARD_CONFIG = {"appliances": [{"preset": "vel7k", "mac": MAC, "deviceName": "Office"}]}


def group_setwright(args, lab_dir):
    """A whole Finish by keys, once with the Linux setwright on X11 and once
    with the installed setwright.exe on Qt's windows platform under Wine's
    X11 driver, each against a fresh appliance of the same kind: the same
    keys must bring the same requests to the appliance."""
    from wizard_keys import KeyDriver
    server, display = xvfb.start(lab_dir)
    runs = {}
    try:
        for side in ("linux", "windows"):
            run_dir = os.path.join(lab_dir, side)
            os.makedirs(run_dir)
            sim = Appliances(args, run_dir, WIZARD_CONFIG)
            wine = proc = None
            out = open(os.path.join(run_dir, "setwright.log"), "w")
            try:
                if side == "linux":
                    registry = os.path.join(run_dir, "registry.json")
                    env = {k: v for k, v in os.environ.items() if not k.startswith(("CVCOM_", "QT_"))}
                    env.update(CVCOM_REGISTRY=registry, DISPLAY=display, QT_QPA_PLATFORM="xcb",
                               LANG="C.UTF-8", LC_ALL="C.UTF-8")
                    subprocess.run([args.cvregsvr, "-s", args.library], env=env, check=True)
                    proc = subprocess.Popen([args.setwright], env=env, stdin=subprocess.DEVNULL,
                                            stdout=out, stderr=subprocess.STDOUT,
                                            start_new_session=True)
                else:
                    # As a technician gets it: from the installer.
                    wine = Wine(run_dir, args.template, display=display)
                    st = run_installer(wine, args.windows_build)
                    check(st == 0, "silent install exits 0 (%d)" % st)
                    exe = "C:\\Program Files\\CvComIf\\Setwright\\setwright.exe"
                    proc = subprocess.Popen(["wine", exe], env=wine.env, stdin=subprocess.DEVNULL,
                                            stdout=out, stderr=subprocess.STDOUT,
                                            start_new_session=True)
                driver = KeyDriver(display)
                try:
                    steps = driver.finish(
                        lambda: len(sim.requests()),
                        lambda: any(e.get("kind") == "reboot" for e in sim.requests(MAC)))
                except RuntimeError as e:
                    check(False, "%s: %s" % (side, e))
                    steps = driver.steps
                runs[side] = (steps, without_timing(sim.requests(MAC)))
                print("%s: %d steps, %d requests" % (side, len(steps), len(runs[side][1])))
                if wine:
                    proc.kill()
                    proc.wait()
                    usage_boxes(wine, exe, driver)
            finally:
                if proc and proc.poll() is None:
                    proc.kill()
                    proc.wait()
                if wine:
                    wine.stop()
                sim.stop()
                out.close()
        (lsteps, llog), (wsteps, wlog) = runs["linux"], runs["windows"]
        check(lsteps == wsteps, "the same keys on both (%s / %s)" % (lsteps, wsteps))
        sets = [e for e in llog if e.get("pdu") == "0xA3"]
        check(len(sets) > 0 and any(e.get("kind") == "reboot" for e in llog),
              "the Linux wizard wrote settings and rebooted the appliance (%d writes)" % len(sets))
        check(llog == wlog, "the appliance's request log is the same for both (%d/%d entries)%s"
              % (len(llog), len(wlog), "" if llog == wlog else first_difference(llog, wlog)))
    finally:
        server.kill()
        server.wait()


def usage_boxes(wine, exe, driver):
    """A windowed program has no console: /? and a bad option answer in a
    box, and the exit status stays."""
    for argv, status in ((["/?"], 0), (["/help"], 0), (["/NOSUCH"], 64)):
        proc = subprocess.Popen(["wine", exe] + argv, env=wine.env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                start_new_session=True)
        try:
            wid, title = driver.any_window(60)
            driver.key_in(wid, "Return")
            st = proc.wait(timeout=60)
            check(st == status, "setwright.exe %s: a box %r, then exit status %d (%d)"
                  % (" ".join(argv), title, status, st))
        except (RuntimeError, subprocess.TimeoutExpired) as e:
            check(False, "setwright.exe %s: %s" % (" ".join(argv), e))
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()


def first_difference(a, b):
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return "\n  first difference at %d:\n  linux:   %s\n  windows: %s" % (i, x, y)
    return "\n  one log is a prefix of the other"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("group", choices=["installer", "contract", "cvcom", "transport", "setwright"])
    p.add_argument("--windows-build", required=True)
    p.add_argument("--template", required=True)
    p.add_argument("--cvappliance", required=True)
    p.add_argument("--cvcom")
    p.add_argument("--cvregsvr")
    p.add_argument("--library")
    p.add_argument("--setwright")
    p.add_argument("--wizard", action="store_true",
                   help="the Windows build has setwright.exe: the installer carries it")
    args = p.parse_args()
    lab_dir = os.environ["LAB_DIR"]
    {"installer": group_installer, "contract": group_contract, "cvcom": group_cvcom,
     "transport": group_transport, "setwright": group_setwright}[args.group](args, lab_dir)
    print("%s: %s" % (args.group, "FAILED" if failures else "all checks passed"))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
