#!/usr/bin/python3
"""Runs a command on a private Xvfb under one window manager and returns its exit status.

usage: run_under_wm.py --wm openbox|kwin|mutter -- COMMAND [ARGUMENTS...]
The command finds DISPLAY set (and XDG_RUNTIME_DIR, a private folder); the X server, the window
manager and its session bus end with it.
"""
import os
import signal
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x11session import WINDOW_MANAGERS, Session, StepFailed  # noqa: E402


def main():
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(2))
    args = sys.argv[1:]
    if len(args) < 4 or args[0] != "--wm" or args[1] not in WINDOW_MANAGERS or args[2] != "--":
        sys.exit(f"usage: {sys.argv[0]} --wm {{{'|'.join(WINDOW_MANAGERS)}}} -- COMMAND [ARGS...]")
    wm, command = args[1], args[3:]
    with Session(os.path.join(os.environ.get("TMPDIR", "/tmp"), f"run-under-{wm}-{os.getpid()}"),
                 wm=wm) as s:
        try:
            s.start_x()
        except StepFailed as e:
            print(f"FAIL {wm}: {e}", file=sys.stderr)
            sys.exit(1)
        env = dict(s.env)
        env["SETTINGS_MODEL_WM"] = wm
        child = subprocess.Popen(command, env=env)
        s.procs.append(child)
        status = child.wait()
    sys.exit(status if status >= 0 else 128 - status)


if __name__ == "__main__":
    main()
