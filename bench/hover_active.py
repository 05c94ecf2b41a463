#!/usr/bin/python3
"""How long each window manager takes from the hover over a circle to the popup being the active
window on the screen: the program under its own Xvfb with openbox, KWin or Mutter, or in the
Wayland session through XWayland (tests/e2e/x11session.py), the pointer
moved through the X server (xdotool), and the time until _NET_ACTIVE_WINDOW names the popup
(`xprop -root -spy` reports each change as it happens) while the popup is mapped. A benchmark,
not a test: a popup that does not become active within the limit is counted, not failed.

usage: bench/hover_active.py [--hovers N] [--limit SECONDS] [--smoke] PROGRAM [WM...]
  --hovers N       hovers again after the first, each after a leave closed the popup (20)
  --limit SECONDS  how long to wait for activation (2)
  WM               openbox, kwin, mutter, wayland (default: all four)
"""
import os
import statistics
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import settings_e2e as e2e  # noqa: E402
from x11session import WINDOW_MANAGERS, Session, StepFailed  # noqa: E402


class ActiveSpy:
    """Every change of the root's _NET_ACTIVE_WINDOW with the time it was read."""

    def __init__(self, env):
        self.proc = subprocess.Popen(["xprop", "-root", "-spy", "_NET_ACTIVE_WINDOW"], env=env,
                                     stdout=subprocess.PIPE, text=True)
        self.changes = []
        self.lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            now = time.monotonic()
            wid = int(line.rsplit("#", 1)[1].split(",")[0], 16) if "#" in line else 0
            with self.lock:
                self.changes.append((now, wid))

    def first_since(self, t0, wid):
        with self.lock:
            return next((t for t, w in self.changes if t >= t0 and w == wid), None)

    def close(self):
        self.proc.terminate()
        self.proc.wait()


def measure(program, wm, hovers, limit):
    """Times in seconds, None where the popup was not active within the limit: the first hover,
    then the hovers again."""
    shots = os.path.join(os.environ.get("TMPDIR", "/tmp"), f"bench-hover-{wm}-{os.getpid()}")
    with Session(shots, wm=wm) as s:
        main, _ = e2e.start(s, program)
        for title in (e2e.INSTRUCTIONS, e2e.CARDS):
            # The window manager's close request, as a close box sends it; asked again when it
            # came before the manager had taken the window on (Mutter ignores it then).
            s.wait_window(title)
            for attempt in range(3):
                for wid in s.windows(title):
                    s.close_by_wm(wid)
                try:
                    s.wait_no_window(title, timeout=4)
                    break
                except StepFailed:
                    if attempt == 2:
                        raise
        ox, oy = e2e.image_origin(s, main)
        x, y, w, h = e2e.PULL_CIRCLES[2]
        circle = (ox + x + w // 2, oy + y + h // 2)
        rest = (ox + 60, oy + 260)
        s.xdo("mousemove", *rest)
        spy = ActiveSpy(s.env)
        s.procs.append(spy.proc)  # ended with the session whatever happens
        times = []
        popup = None
        try:
            for _ in range(hovers + 1):
                t0 = time.monotonic()
                s.xdo("mousemove", *circle)
                # Closing a Qt window ends its X window: each showing has one of its own.
                popup = s.wait_window(e2e.PULL)
                end = t0 + limit
                t1 = None
                while time.monotonic() < end:
                    t1 = spy.first_since(t0, popup)
                    if t1 is not None and s.windows(e2e.PULL):
                        break
                    t1 = None
                    time.sleep(0.002)
                times.append(None if t1 is None else t1 - t0)
                s.xdo("mousemove", *rest)
                s.wait_no_window(e2e.PULL)
        finally:
            spy.close()
        return times


def main():
    args = sys.argv[1:]
    hovers, limit, smoke = 20, 2.0, False
    while args and args[0].startswith("--"):
        opt = args.pop(0)
        if opt == "--hovers":
            hovers = int(args.pop(0))
        elif opt == "--limit":
            limit = float(args.pop(0))
        elif opt == "--smoke":
            smoke = True
        else:
            sys.exit(__doc__)
    if not args:
        sys.exit(__doc__)
    program, wms = os.path.abspath(args[0]), args[1:] or list(WINDOW_MANAGERS)
    if smoke:
        hovers = 1
    print(f"{'window manager':<15} {'first (ms)':>10} {'again: median':>14} {'min':>6} {'max':>6}"
          f" {'not active':>11}")
    status = 0
    for wm in wms:
        try:
            times = measure(program, wm, hovers, limit)
        except StepFailed as err:
            print(f"{wm:<15} could not run: {err}")
            status = 1
            continue
        ms = lambda t: "-" if t is None else f"{t * 1000:.1f}"
        again = [t for t in times[1:] if t is not None]
        missed = sum(1 for t in times if t is None)
        print(f"{wm:<15} {ms(times[0]):>10} "
              f"{ms(statistics.median(again)) if again else '-':>14} "
              f"{ms(min(again)) if again else '-':>6} {ms(max(again)) if again else '-':>6} "
              f"{missed:>5} of {len(times)}")
    sys.exit(status)


if __name__ == "__main__":
    main()
