"""A whole Finish in setwright by keys alone, as a keyboard user does it,
for the Linux program on X11 and setwright.exe under Wine's X11 driver
alike: Enter for Next on every page, "No" (Alt+N) to changing the factory
password now, Enter for every other box's default answer, until the
appliance has been told to reboot. The windows are found by their titles
(xdotool), so the same steps drive both programs; what they did is read
from the appliance's request log."""

import subprocess
import time

MAIN_TITLE = "Appliance Setwright v"
PASSWORD_BOX = "Change PASSWORD ?"


class KeyDriver:
    def __init__(self, display, log=print):
        self.env = {"DISPLAY": display, "PATH": "/usr/bin:/bin"}
        self.log = log
        self.steps = []

    def xdotool(self, *args):
        r = subprocess.run(["xdotool"] + list(args), env=self.env, capture_output=True,
                           text=True, timeout=30)
        return r.stdout

    def windows(self):
        """The shown top-level windows with a title: [(id, title)]."""
        out = []
        for wid in self.xdotool("search", "--onlyvisible", "--name", ".").split():
            name = self.xdotool("getwindowname", wid).strip()
            if name:
                out.append((wid, name))
        return out

    def any_window(self, timeout):
        """The first shown window with a title: (id, title)."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            shown = self.windows()
            if shown:
                return shown[0]
            time.sleep(0.25)
        raise RuntimeError("no window showed within %d s" % timeout)

    def main_window(self, timeout):
        deadline = time.time() + timeout
        while time.time() < deadline:
            for wid, name in self.windows():
                if name.startswith(MAIN_TITLE):
                    return wid
            time.sleep(0.25)
        raise RuntimeError("the wizard's window did not show within %d s" % timeout)

    def key_in(self, wid, *keys):
        # No window manager: the window gets the X input focus itself, which
        # Qt (and Wine) take for activation.
        self.xdotool("windowfocus", "--sync", wid)
        time.sleep(0.2)
        self.xdotool("key", "--delay", "60", *keys)

    def finish(self, requests, rebooted, timeout=180):
        """Drives the wizard until `rebooted()`; `requests()` counts the
        appliance's requests, to wait until the wizard has done its work
        after each key. Returns the steps taken."""
        main = self.main_window(60)
        deadline = time.time() + timeout
        self.settle(requests, quiet=2.0)
        while not rebooted():
            if time.time() > deadline:
                raise RuntimeError("no reboot within %d s; steps: %s" % (timeout, self.steps))
            boxes = [(wid, name) for wid, name in self.windows() if wid != main]
            if boxes:
                wid, name = boxes[-1]
                keys = ("alt+n",) if name == PASSWORD_BOX else ("Return",)
                self.steps.append("%s: %s" % (name, "+".join(keys)))
                self.key_in(wid, *keys)
            else:
                self.steps.append("window: Return")
                self.key_in(main, "Return")
            self.settle(requests)
        self.settle(requests)
        return self.steps

    @staticmethod
    def settle(requests, quiet=1.0, limit=30):
        """Waits until no request has reached the appliance for `quiet` s."""
        end = time.time() + limit
        last, since = requests(), time.time()
        while time.time() < end:
            time.sleep(0.2)
            now = requests()
            if now != last:
                last, since = now, time.time()
            elif time.time() - since >= quiet:
                return
