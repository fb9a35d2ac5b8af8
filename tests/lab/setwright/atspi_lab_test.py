#!/usr/bin/python3
"""Setwright as a screen reader and a keyboard user meet it.

An independent client reads the wizard's accessibility tree over AT-SPI
(the protocol Linux screen readers speak) and drives a whole Finish with
key presses only, against cvappliance in LAN 1. Everything the test needs
runs here and goes again on every exit path: Xvfb, a private session bus,
the accessibility bus launcher, the simulator and the wizard. It runs in
the lab's PC namespace (scripts/lab), as root, with no display and no
session bus given.

Every page is looked at: the Finish path, and on the way the advanced
page (from the LAN page's link) and the password page (from the advanced
page's link). Per page it prints every shown control with its role and
accessible name and the order in which Tab visits them, and checks that
each focusable control and each entry has a name, each text field is named
by the text of a label beside it (its buddy), each list box by its caption
(not by the entry it shows), and Tab reaches the page's actions (About and
Exit on every page; on page 1 About opens its dialog by Enter). With
--names report those findings are printed but do not fail the test;
--names strict makes them failures. The Finish, the appliance's writes and
that the page-1 list no longer reports the focus once another page shows
are always checked.
"""

import argparse
import json
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import xvfb  # noqa: E402

MAC = "02:43:56:00:00:01"
DEVICE_NAME = "atspi-lab"
# Actions every page offers, which Tab must reach.
EVERY_PAGE = ("About", "Exit")


def say(text):
    sys.stdout.write(text + "\n")
    sys.stdout.flush()


class Processes:
    """The processes this test started; stop() ends each with its
    descendants (a bus launches services of its own), by process id."""

    def __init__(self):
        self.started = []

    def start(self, name, argv, **kwargs):
        kwargs.setdefault("stdin", subprocess.DEVNULL)
        p = subprocess.Popen(argv, **kwargs)
        self.started.append((name, p))
        return p

    @staticmethod
    def descendants(pid):
        out = []
        try:
            with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
                children = [int(c) for c in f.read().split()]
        except OSError:
            return out
        for c in children:
            out += Processes.descendants(c) + [c]
        return out

    def stop(self):
        for name, p in reversed(self.started):
            for pid in self.descendants(p.pid) + [p.pid]:
                try:
                    os.kill(pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
        self.started = []


def start_session_bus(procs, lab_dir, env):
    """A session bus of our own on a socket in the lab's directory; the
    accessibility bus launcher registers on it."""
    address = "unix:path=" + os.path.join(lab_dir, "session-bus")
    procs.start("dbus-daemon", ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                "--address=" + address], env=env,
                stderr=open(os.path.join(lab_dir, "dbus.log"), "w"))
    deadline = time.time() + 10
    while not os.path.exists(os.path.join(lab_dir, "session-bus")):
        if time.time() > deadline:
            raise RuntimeError("the session bus did not start (see dbus.log)")
        time.sleep(0.05)
    env["DBUS_SESSION_BUS_ADDRESS"] = address
    procs.start("at-spi-bus-launcher", ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                env=env, stderr=open(os.path.join(lab_dir, "at-spi.log"), "w"))


class Wizard:
    """The wizard seen through AT-SPI, driven through xdotool."""

    def __init__(self, pyatspi, env, pid):
        self.pyatspi = pyatspi
        self.env = env
        self.pid = pid
        self.app = None
        self.windows = -1  # dialogs shown when the focus was last given
        # The focus as a screen reader follows it: from the focus events.
        self.focus = None
        pyatspi.Registry.registerEventListener(self.on_focus, "object:state-changed:focused")

    def on_focus(self, event):
        try:
            if event.detail1 == 1 and event.source.get_process_id() == self.pid:
                self.focus = event.source
        except Exception:
            pass

    def pump(self, seconds):
        """Lets the client library deliver the events that have come in."""
        from gi.repository import GLib
        ctx = GLib.MainContext.default()
        end = time.time() + seconds
        while True:
            while ctx.pending():
                ctx.iteration(False)
            if time.time() >= end:
                return
            time.sleep(0.02)

    # ---------------------------------------------------------------- tree

    def find_app(self, timeout):
        deadline = time.time() + timeout
        while time.time() < deadline:
            desktop = self.pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                a = desktop.getChildAtIndex(i)
                try:
                    if a is not None and a.get_process_id() == self.pid and a.childCount > 0:
                        self.app = a
                        return
                except Exception:
                    pass
            time.sleep(0.2)
        raise RuntimeError("setwright did not appear on the accessibility bus")

    def shown(self, node=None):
        """Every shown object under node (default: every window of the
        program), depth first, in the tree's order."""
        S = self.pyatspi
        out = []
        roots = [node] if node else [self.app.getChildAtIndex(i)
                                     for i in range(self.app.childCount)]
        stack = [r for r in reversed(roots) if r is not None]
        while stack:
            n = stack.pop()
            try:
                states = n.getState()
                if not states.contains(S.STATE_SHOWING):
                    continue
                out.append(n)
                kids = [n.getChildAtIndex(i) for i in range(n.childCount)]
            except Exception:
                continue  # gone while we looked
            stack.extend(k for k in reversed(kids) if k is not None)
        return out

    def describe(self, n):
        S = self.pyatspi
        st = n.getState()
        flags = [f for f, s in (("focusable", S.STATE_FOCUSABLE), ("focused", S.STATE_FOCUSED))
                 if st.contains(s)]
        if not st.contains(S.STATE_ENABLED):
            flags.append("disabled")
        ident = ""
        try:
            ident = n.accessibleId or ""
        except Exception:
            pass
        return "%-14s %-40r %s %s" % (n.getRoleName(), n.name, ",".join(flags), ident)

    def dialogs(self):
        """Shown dialogs and message boxes (the main window is a frame)."""
        S = self.pyatspi
        out = []
        for i in range(self.app.childCount):
            w = self.app.getChildAtIndex(i)
            if w is None:
                continue
            try:
                if (w.getState().contains(S.STATE_SHOWING) and
                        w.getRole() in (S.ROLE_DIALOG, S.ROLE_ALERT)):
                    out.append(w)
            except Exception:
                pass
        return out

    def focused(self):
        """The control that has the keyboard focus (a list, not its item)."""
        S = self.pyatspi
        self.pump(0.05)
        f = self.focus
        try:
            if f is not None and f.getRole() in (S.ROLE_LIST_ITEM, S.ROLE_TABLE_CELL):
                f = f.parent
            if f is not None and f.getState().contains(S.STATE_SHOWING):
                return f
        except Exception:
            pass
        for n in self.shown():  # no event yet: look it up in the tree
            try:
                if (n.getState().contains(S.STATE_FOCUSED) and
                        n.getRole() not in (S.ROLE_LIST_ITEM, S.ROLE_TABLE_CELL)):
                    return n
            except Exception:
                pass
        return None

    def button(self, name):
        S = self.pyatspi
        for n in self.shown():
            if (n.getRole() == S.ROLE_PUSH_BUTTON and n.name == name and
                    n.getState().contains(S.STATE_ENABLED)):
                return n
        return None

    def labels(self):
        """The shown label texts, as a buddy gives them to its field (the
        accelerator's '&' taken out)."""
        return {n.name for n in self.shown() if n.getRole() == self.pyatspi.ROLE_LABEL and n.name}

    # ---------------------------------------------------------------- keys

    def xdotool(self, *args):
        return subprocess.run(["xdotool"] + list(args), env=self.env, check=True,
                              stdout=subprocess.PIPE, text=True).stdout

    def focus_window(self):
        """Gives the program's newest shown window the keyboard focus (there
        is no window manager to do it)."""
        ids = self.xdotool("search", "--sync", "--onlyvisible", "--pid", str(self.pid)).split()
        self.xdotool("windowfocus", "--sync", ids[-1])

    def key(self, *keys):
        # Without a window manager nobody moves the keyboard focus between
        # windows: give it to the newest window whenever the windows change.
        windows = len(self.dialogs())
        if windows != self.windows:
            self.focus_window()
            self.windows = windows
        self.xdotool("key", "--delay", "30", *keys)
        self.pump(0.1)

    def tab_to(self, match, what, limit=60):
        """Presses Tab until the focused object satisfies match; returns it."""
        for _ in range(limit):
            f = self.focused()
            if f is not None and match(f):
                return f
            self.key("Tab")
        raise RuntimeError("Tab never reached %s" % what)

    def press(self, name):
        """Reaches the button by Tab and presses it with Space."""
        S = self.pyatspi
        self.tab_to(lambda f: f.getRole() == S.ROLE_PUSH_BUTTON and f.name == name,
                    "the button %r" % name)
        self.key("space")

    def wait(self, what, predicate, timeout=60):
        deadline = time.time() + timeout
        while time.time() < deadline:
            r = predicate()
            if r:
                return r
            self.pump(0.25)
        raise RuntimeError("timed out waiting for " + what)


class Findings:
    def __init__(self, strict):
        self.strict = strict
        self.naming = []
        self.failures = []

    def name_problem(self, text):
        self.naming.append(text)
        say(("FAIL: " if self.strict else "unnamed (reported): ") + text)

    def keyboard_problem(self, text):
        self.naming.append(text)
        say(("FAIL: " if self.strict else "not by keyboard (reported): ") + text)

    def fail(self, text):
        self.failures.append(text)
        say("FAIL: " + text)

    def failed(self):
        return bool(self.failures) or (self.strict and bool(self.naming))


ENTRIES = ("ROLE_TEXT", "ROLE_PASSWORD_TEXT", "ROLE_ENTRY")


def list_page(wiz, page, findings):
    """Prints the page's shown controls and checks their names."""
    S = wiz.pyatspi
    say("== %s" % page)
    shown = wiz.shown()
    labels = wiz.labels()
    # A list box may be named by the title of the frame it sits in alone.
    captions = labels | {n.name for n in shown
                         if n.getRole() in (S.ROLE_PANEL, S.ROLE_GROUPING) and n.name}
    entries = tuple(getattr(S, r) for r in ENTRIES)
    for n in shown:
        role = n.getRole()
        if role in (S.ROLE_FILLER, S.ROLE_PANEL, S.ROLE_FRAME, S.ROLE_SCROLL_PANE,
                    S.ROLE_SCROLL_BAR, S.ROLE_UNKNOWN):
            continue
        say("   " + wiz.describe(n))
        st = n.getState()
        where = "%s: %s" % (page, wiz.describe(n).strip())
        if role in entries and not n.name.strip():
            findings.name_problem("%s without a name (%s)" % (n.getRoleName(), where))
            continue
        if not st.contains(S.STATE_FOCUSABLE):
            continue
        if not n.name.strip():
            findings.name_problem("focusable %s without a name (%s)" % (n.getRoleName(), where))
        elif role in entries and not named_by_label(n.name, labels):
            findings.name_problem("field %r is not named by a label (%s)" % (n.name, where))
        elif role == S.ROLE_COMBO_BOX and not named_by_label(n.name, captions):
            findings.name_problem("list box %r is not named by its caption (%s)" % (n.name, where))


def named_by_label(name, labels):
    """A field is named by a label beside it; an octet of an address group
    by its group's caption: "IP Address, octet 1" for the label "IP Address:"."""
    if name in labels:
        return True
    group, sep, octet = name.rpartition(", octet ")
    return bool(sep) and octet in ("1", "2", "3", "4") and \
        (group in labels or group + ":" in labels)


def walk_focus_chain(wiz, page, findings, expected):
    """Tabs once around the page, prints the focus order, and reports the
    expected actions that Tab never reaches."""
    chain = []
    for _ in range(45):
        wiz.key("Tab")
        f = wiz.focused()
        if f is None:
            continue
        if f in chain:
            break
        chain.append(f)
    say("   focus order: " + " > ".join("%s %r" % (f.getRoleName(), f.name) for f in chain))
    reached = {f.name for f in chain}
    for name in expected:
        if name not in reached:
            findings.keyboard_problem("%s: Tab does not reach %r" % (page, name))
    return chain


def about_by_keyboard(wiz, findings):
    """Opens the About dialog from page 1 with Tab and Enter and closes it
    again; a link that Tab does not reach is reported."""
    S = wiz.pyatspi
    try:
        wiz.tab_to(lambda f: f.name == "About", "the About link", limit=45)
    except RuntimeError as e:
        findings.keyboard_problem("page 1: %s" % e)
        return
    wiz.key("Return")
    box = wiz.wait("the About dialog", lambda: wiz.dialogs(), timeout=10)[0]
    list_page(wiz, "dialog %r" % box.name, findings)
    wiz.key("Escape")
    wiz.wait("the About dialog to close", lambda: not wiz.dialogs(), timeout=10)
    if wiz.focused() is None or wiz.focused().getRole() == S.ROLE_INVALID:
        findings.fail("the focus did not return to the window after About")


def answer_boxes(wiz, findings, answered):
    """Answers shown message boxes by keyboard: No to changing the
    factory password now (the test keeps it), the default button
    otherwise. Returns whether a box was there."""
    boxes = wiz.dialogs()
    if not boxes:
        return False
    for box in boxes:
        text = " | ".join(n.name for n in wiz.shown(box)
                          if n.getRole() == wiz.pyatspi.ROLE_LABEL and n.name)
        say("box %r: %s" % (box.name, text))
        list_page(wiz, "box %r" % box.name, findings)
        answered.append(text)
        if wiz.button("No") is not None and "change it now" in text:
            wiz.press("No")
        else:
            wiz.key("Return")
    wiz.pump(0.5)
    return True


def page_title(wiz):
    """The shown label that names the page (the wizard's step titles)."""
    for n in wiz.shown():
        if n.getRole() == wiz.pyatspi.ROLE_LABEL and (
                n.name.startswith("Enter ") or n.name.startswith("Select ") or
                n.name in ("Finish", "Advanced Options") or n.name.startswith("The Appliance") or
                n.name.startswith("OPTIONAL")):
            return n.name
    return "?"


def device_name_field(wiz):
    S = wiz.pyatspi
    after_label = False
    for n in wiz.shown():
        role = n.getRole()
        if role == S.ROLE_TEXT and (n.name.startswith("Device Name") or after_label):
            return n
        if role == S.ROLE_LABEL:
            after_label = n.name.startswith("Device Name")
    raise RuntimeError("no device-name field on the page")


def reach_and_press(wiz, findings, name, what, arrived, key="Return"):
    """Reaches the link or button by Tab, presses the key (Enter, or Space
    for a button), and waits until arrived() holds (a message box on the
    way is answered)."""
    wiz.tab_to(lambda f: (f.name or "").replace("&", "") == name, what)
    wiz.key(key)

    def done():
        if arrived():
            return True
        answer_boxes(wiz, findings, [])
        return False
    wiz.wait(what + " to take effect", done, timeout=60)


def side_pages(wiz, findings, look):
    """From the LAN page: the advanced page by its link, the password page
    by the advanced page's link, and Back to the LAN page."""
    reach_and_press(wiz, findings, "Advanced Options", "the Advanced Options link",
                    lambda: page_title(wiz) == "Advanced Options")
    look(page_title(wiz))
    reach_and_press(wiz, findings, "Change the password", "the password link",
                    lambda: page_title(wiz).startswith("Enter Password"))
    look(page_title(wiz))
    reach_and_press(wiz, findings, "< Back", "Back on the password page",
                    lambda: page_title(wiz) == "Advanced Options", key="space")
    reach_and_press(wiz, findings, "< Back", "Back on the advanced page",
                    lambda: page_title(wiz).startswith("Enter LAN"), key="space")


def drive(wiz, findings):
    """A whole Finish by keyboard; returns the texts of the boxes seen."""
    S = wiz.pyatspi
    answered = []
    # Page 1: the search at start lists the appliance.
    wiz.wait("the appliance in the list", lambda: any(
        MAC.lower() in (n.name or "").lower() for n in wiz.shown()), timeout=60)
    list_page(wiz, "page 1 (%s)" % page_title(wiz), findings)
    walk_focus_chain(wiz, "page 1", findings, EVERY_PAGE + ("Search", "Next >"))
    about_by_keyboard(wiz, findings)
    appliances = wiz.tab_to(
        lambda f: f.getRole() in (S.ROLE_LIST, S.ROLE_LIST_BOX, S.ROLE_TABLE),
        "the appliance list")
    wiz.key("Home")
    wiz.press("Next >")
    seen = set()

    def look(title):
        """Lists a page and walks its focus chain; the page-1 list, hidden
        now, must not report the focus any more."""
        list_page(wiz, "page %r" % title, findings)
        for where in ("shown", "after Tab"):
            try:
                parts = [appliances] + [appliances.getChildAtIndex(i)
                                        for i in range(appliances.childCount)]
                if any(p is not None and p.getState().contains(S.STATE_FOCUSED)
                       for p in parts) or (where == "after Tab" and wiz.focus in parts):
                    findings.fail("page %r (%s): the page-1 list still reports the focus" %
                                  (title, where))
            except Exception:
                pass  # gone from the tree: it reports nothing
            if where == "shown":
                walk_focus_chain(wiz, "page %r" % title, findings, EVERY_PAGE)

    typed_name = False
    for _ in range(40):
        if answer_boxes(wiz, findings, answered):
            continue
        title = page_title(wiz)
        if title.startswith("The Appliance"):
            list_page(wiz, "page %r" % title, findings)
            return answered, typed_name
        if title not in seen:
            seen.add(title)
            look(title)
            if title.startswith("Enter LAN"):
                side_pages(wiz, findings, look)
        if title.startswith("Enter LAN") and not typed_name:
            # The device name: reached by Tab, typed over. Named by its label
            # where the label is its buddy; else the field after that label.
            field = device_name_field(wiz)
            wiz.tab_to(lambda f: f == field, "the device-name field")
            wiz.key("ctrl+a")
            wiz.xdotool("type", "--delay", "40", DEVICE_NAME)
            typed_name = True
        if wiz.button("Next >") is not None:
            wiz.press("Next >")
        elif wiz.button("Save/Reboot") is not None:
            wiz.press("Save/Reboot")
        else:
            wiz.pump(0.5)
            continue
        wiz.pump(0.5)
    raise RuntimeError("the Finish did not reach the reboot page")


def writes(log_path):
    """The appliance's answered SetRequests: item names and values."""
    out = []
    with open(log_path) as f:
        for line in f:
            try:
                j = json.loads(line)
            except ValueError:
                continue
            if j.get("mac", "").lower() != MAC.lower():
                continue
            if j.get("kind") == "reboot":
                out.append(("reboot", None))
            if (j.get("kind") == "request" and j.get("pdu") == "0xA3" and
                    j.get("outcome") == "answered"):
                for item in j.get("items", []):
                    out.append((item.get("name"), item.get("value")))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--setwright", required=True)
    ap.add_argument("--cvappliance", required=True)
    ap.add_argument("--cvregsvr", required=True)
    ap.add_argument("--library", required=True)
    ap.add_argument("--names", choices=("report", "strict"), default="report")
    args = ap.parse_args()
    for v in ("LAB_DIR", "LAB_PC_NS", "LAB_LAN1_NS"):
        if not os.environ.get(v):
            say("atspi test: run me inside scripts/lab (%s is not set)" % v)
            return 2
    lab_dir = os.environ["LAB_DIR"]
    lan_ns = os.environ["LAB_LAN1_NS"]
    log_path = os.path.join(lab_dir, "requests.jsonl")
    env = dict(os.environ)
    for v in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "CVCOM_FACTORY_PASSWORD",
              "CVCOM_MASTER_PASSWORD", "QT_QPA_PLATFORM", "LANGUAGE"):
        env.pop(v, None)
    env.update({"CVCOM_REGISTRY": os.path.join(lab_dir, "registry.json"), "LC_ALL": "C.UTF-8",
                "LANG": "C.UTF-8", "XDG_RUNTIME_DIR": os.path.join(lab_dir, "xdg"),
                "NO_AT_BRIDGE": "0"})
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
    subprocess.run([args.cvregsvr, args.library], env=env, check=True)

    findings = Findings(args.names == "strict")
    procs = Processes()
    try:
        procs.start("cvappliance", ["ip", "netns", "exec", lan_ns, args.cvappliance,
                                    "--preset", "vel7k", "--log", log_path],
                    stdout=subprocess.DEVNULL,
                    stderr=open(os.path.join(lab_dir, "cvappliance.log"), "w"))
        _, env["DISPLAY"] = xvfb.start(
            lab_dir, lambda argv, **kwargs: procs.start("Xvfb", argv, **kwargs))
        start_session_bus(procs, lab_dir, env)
        # The client library reads both when it is first imported.
        os.environ["DISPLAY"] = env["DISPLAY"]
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = env["DBUS_SESSION_BUS_ADDRESS"]
        import pyatspi  # noqa: E402 (needs the bus above)

        wenv = dict(env, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1",
                    QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        wizard = procs.start("setwright", [args.setwright], env=wenv,
                             stdout=open(os.path.join(lab_dir, "setwright.log"), "w"),
                             stderr=subprocess.STDOUT)
        wiz = Wizard(pyatspi, env, wizard.pid)
        wiz.find_app(timeout=30)
        answered, typed = drive(wiz, findings)

        got = writes(log_path)
        say("writes: %s" % ", ".join("%s=%r" % w for w in got))
        names = [n for n, _ in got]
        if (("0x0200.0x02B0", DEVICE_NAME) not in got) if typed else "0x0200.0x02B0" not in names:
            findings.fail("the device name %r was not written" % DEVICE_NAME)
        for item, what in (("0x0A60.0x0A30", "LAN address"), ("0x9A00.0x9AB0", "WAN2 settings"),
                           ("0x0200.0x02E1", "Harborline settings"), ("reboot", "reboot")):
            if item not in names:
                findings.fail("no %s write (%s) reached the appliance" % (what, item))
        if wizard.poll() is not None:
            findings.fail("setwright ended by itself (%s)" % wizard.returncode)
    except Exception as e:  # a step that could not be done is a failure, said plainly
        findings.fail("%s: %s" % (type(e).__name__, e))
        for name in ("setwright.log", "at-spi.log", "cvappliance.log"):
            try:
                with open(os.path.join(lab_dir, name)) as f:
                    say("--- %s\n%s" % (name, f.read()[-3000:]))
            except OSError:
                pass
    finally:
        procs.stop()
    if findings.naming:
        say("%d naming finding(s)%s" % (len(findings.naming),
                                        "" if findings.strict else " (reported, not failed)"))
    return 1 if findings.failed() else 0


if __name__ == "__main__":
    sys.exit(main())
