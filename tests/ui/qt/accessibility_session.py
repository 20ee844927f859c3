"""What the screen reader tests share: failing with a message, an X server
of the test's own, and waiting for something to appear."""

import os
import shutil
import subprocess
import sys
import time

TIMEOUT = 20  # seconds for anything to appear


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def start_x_server():
    """Starts Xvfb on a free display; returns the process and the display's name."""
    if not shutil.which("Xvfb"):
        fail("Xvfb is needed (Debian package xvfb)")
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        # -noreset: not started anew, refusing clients, when the last one leaves.
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
         "-noreset"],
        pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as display_file:
        display = display_file.readline().strip()
    if not display:
        server.kill()
        fail("Xvfb did not start")
    return server, ":" + display


def wait_for(what, find, seen=lambda: "", timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.1)
    fail("no %s after %d seconds%s" % (what, timeout, seen()))


def stop(process, timeout=TIMEOUT):
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
