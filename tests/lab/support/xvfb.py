"""An X server for a lab test: Xvfb on the first free display it finds
itself, its log in the lab's directory."""

import os
import subprocess


def start(lab_dir, popen=subprocess.Popen):
    """Starts Xvfb with `popen(argv, **kwargs)` (a test that keeps track of
    its processes passes its own); returns (process, ":N")."""
    read_fd, write_fd = os.pipe()
    proc = popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
                  "-nolisten", "tcp", "-noreset"], pass_fds=(write_fd,),
                 stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                 stderr=open(os.path.join(lab_dir, "xvfb.log"), "w"))
    os.close(write_fd)
    with os.fdopen(read_fd) as f:
        number = f.readline().strip()
    if not number:
        proc.kill()
        raise RuntimeError("Xvfb did not start (see xvfb.log)")
    return proc, ":" + number
