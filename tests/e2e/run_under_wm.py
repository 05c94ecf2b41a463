#!/usr/bin/python3
"""Runs a command in a private desktop session and returns its exit status: Xvfb under one
window manager, or the Wayland session (Mutter with XWayland).

usage: run_under_wm.py --wm openbox|kwin|mutter|wayland [--shots DIR] -- COMMAND [ARGUMENTS...]
The command finds DISPLAY set (and XDG_RUNTIME_DIR, a private folder; in the Wayland session
WAYLAND_DISPLAY and XAUTHORITY as a desktop sets them); the session ends with it. With --shots,
whole-screen screenshots go to DIR: one every 20 seconds (walk-N.png) and one at each line the
command reports a fault on (QCRITICAL, FAIL!), taken while the command is held stopped, so
that it shows the state the fault was found in.
"""
import os
import signal
import subprocess
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x11session import WINDOW_MANAGERS, Session, StepFailed  # noqa: E402

SHOT_EVERY = 20


def main():
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(2))
    args = sys.argv[1:]
    shots = None
    if len(args) >= 4 and args[2] == "--shots":
        shots, args = args[3], args[:2] + args[4:]
    if len(args) < 4 or args[0] != "--wm" or args[1] not in WINDOW_MANAGERS or args[2] != "--":
        sys.exit(f"usage: {sys.argv[0]} --wm {{{'|'.join(WINDOW_MANAGERS)}}} [--shots DIR] -- "
                 "COMMAND [ARGS...]")
    wm, command = args[1], args[3:]
    shots_dir = shots or os.path.join(os.environ.get("TMPDIR", "/tmp"),
                                      f"run-under-{wm}-{os.getpid()}")
    with Session(shots_dir, wm=wm) as s:
        try:
            s.start_x()
        except StepFailed as e:
            print(f"FAIL {wm}: {e}", file=sys.stderr)
            sys.exit(1)
        env = dict(s.env)
        env["SETTINGS_MODEL_WM"] = wm
        if not shots:
            child = subprocess.Popen(command, env=env)
            s.procs.append(child)
            status = child.wait()
        else:
            status = run_with_shots(s, command, env)
    sys.exit(status if status >= 0 else 128 - status)


def run_with_shots(s, command, env):
    child = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    s.procs.append(child)
    lock = threading.Lock()
    done = threading.Event()

    def shot(name, hold):
        # Held still, the command cannot move on past a fault; while it runs, its waits are
        # left alone.
        with lock:
            if child.poll() is not None:
                return
            if hold:
                child.send_signal(signal.SIGSTOP)
            try:
                s.screenshot(name)
            except Exception as e:  # a picture missing is no fault of the command
                print(f"run_under_wm: no screenshot {name}: {e}", file=sys.stderr)
            finally:
                if hold:
                    child.send_signal(signal.SIGCONT)

    def every():
        n = 0
        while not done.wait(SHOT_EVERY):
            n += 1
            shot(f"walk-{n:03d}", hold=False)
    threading.Thread(target=every, daemon=True).start()
    faults = 0
    for line in iter(child.stdout.readline, b""):
        sys.stdout.buffer.write(line)
        sys.stdout.flush()
        if line.startswith((b"QCRITICAL", b"FAIL!")):
            faults += 1
            shot(f"fault-{faults:03d}", hold=True)
    done.set()
    return child.wait()


if __name__ == "__main__":
    main()
