#!/usr/bin/python3
"""The program as the desktop sees it, on a private X server under openbox.

identity: every window of the program carries the program's own icon in _NET_WM_ICON and a
WM_CLASS whose class is the desktop entry's StartupWMClass. Keeps a picture of the windows with
openbox's window switcher open, beside xprop's account of the icon and class, as
desktop-identity.png.
busy-cursor: while a slow driver counts the boards, the pointer over the program's window shows
the busy cursor; once the list is made, the arrow again.

usage: desktop_e2e.py PROGRAM DATA_DIR SLOW_DRIVER_FOLDER {identity|busy-cursor} SHOTS_DIR
DATA_DIR holds the desktop entry and icons/; SLOW_DRIVER_FOLDER the stand-in driver whose count
waits for the file named by VELWDM_STANDIN_GATE.
"""
import ctypes
import os
import time
import signal
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x11session import HEIGHT, WIDTH, Session, StepFailed  # noqa: E402

TITLES = ["Setup", "Instructions for Settings utility", "QRT-216/224/232(X) Cards installed"]
APP_ID = "com.velmar.QrtSettings"


def check(cond, message):
    if not cond:
        raise StepFailed(message)


def desktop_key(path, key):
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith(key + "="):
                return line.strip().split("=", 1)[1]
    raise StepFailed(f"{path} has no {key}")


def wm_class(s, wid):
    """WM_CLASS as (instance, class)."""
    out = s.out(["xprop", "-id", str(wid), "WM_CLASS"]).decode()
    check("=" in out, f"window {wid} has no WM_CLASS: {out.strip()}")
    parts = [p.strip().strip('"') for p in out.split("=", 1)[1].split(",")]
    return tuple(parts)


def net_wm_icons(s, wid):
    """_NET_WM_ICON as {(width, height): [ARGB, ...]}."""
    out = s.out(["xprop", "-id", str(wid), "-notype", "32c", "_NET_WM_ICON"]).decode()
    check("=" in out, f"window {wid} has no _NET_WM_ICON: {out.strip()}")
    values = [int(v) for v in out.split("=", 1)[1].replace("\n", " ").split(",")]
    icons, i = {}, 0
    while i + 2 <= len(values):
        w, h = values[i], values[i + 1]
        icons[(w, h)] = values[i + 2:i + 2 + w * h]
        i += 2 + w * h
    return icons


def png_argb(path, size):
    rgba = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], check=True,
                          capture_output=True).stdout
    check(len(rgba) == size * size * 4, f"{path} is not {size} x {size}")
    return [(rgba[i + 3] << 24) | (rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2]
            for i in range(0, len(rgba), 4)]


def same_picture(shown, wanted):
    """Pixels agree: opaque ones exactly, translucent ones within the rounding of Qt's
    premultiplied images."""
    if len(shown) != len(wanted):
        return False
    for a, b in zip(shown, wanted):
        alpha_a, alpha_b = a >> 24, b >> 24
        if abs(alpha_a - alpha_b) > 1:
            return False
        if alpha_b == 255 and a != b:
            return False
        if 0 < alpha_b < 255 and any(abs(((a >> k) & 255) - ((b >> k) & 255)) > 255 // alpha_b + 2
                                     for k in (0, 8, 16)):
            return False
    return True


def scenario_identity(s, program, data, _slow_driver):
    desktop = os.path.join(data, APP_ID + ".desktop")
    icons = os.path.join(data, "icons")
    s.start_x()
    s.start_program(program, {"VELWDM_BOARDS": "0C71:E000"})
    windows = {title: s.wait_window(title) for title in TITLES}
    startup_class = desktop_key(desktop, "StartupWMClass")
    icon_name = desktop_key(desktop, "Icon")
    wanted = {size: png_argb(os.path.join(icons, f"{icon_name}-{size}.png"), size)
              for size in (64, 128)}
    for title, wid in windows.items():
        instance, klass = s.poll(lambda: wm_class(s, wid), 5, f'WM_CLASS of "{title}"')
        check(klass == startup_class,
              f'"{title}" has WM_CLASS class "{klass}", the desktop entry StartupWMClass '
              f'"{startup_class}"')
        shown = s.poll(lambda: net_wm_icons(s, wid), 5, f'_NET_WM_ICON of "{title}"')
        for size, pixels in wanted.items():
            check((size, size) in shown,
                  f'"{title}" carries no {size} x {size} icon (has {sorted(shown)})')
            check(same_picture(shown[(size, size)], pixels),
                  f'the {size} x {size} icon of "{title}" is not the program\'s icon')

    # The picture: openbox's window switcher (Alt+Tab, held) lists the windows by their icons.
    main = windows[TITLES[0]]
    s.xdo("windowactivate", "--sync", main)
    s.xdo("mousemove", 1, 1)
    centre = (WIDTH // 2 - 100, HEIGHT // 2 - 20, 200, 40)
    before = s.snapshot().region(*centre)
    s.xdo("keydown", "alt")
    try:
        s.xdo("key", "Tab")
        # The switcher is openbox's own popup in the middle of the screen.
        s.poll(lambda: s.snapshot().region(*centre) != before, 5, "openbox's window switcher")
        shot = s.screenshot("windows-with-switcher")
    finally:
        s.xdo("keyup", "alt")
    xprop = s.out(["xprop", "-id", str(main), "WM_CLASS", "_NET_WM_ICON"]).decode()
    # xprop draws each icon size in characters; the smallest one says enough.
    lines = xprop.splitlines()
    second = [i for i, line in enumerate(lines) if "Icon (" in line][1:2]
    text = "\n".join(line.replace("\t", "  ") for line in [f"$ xprop -id {main:#x} WM_CLASS _NET_WM_ICON"] +
                     lines[:second[0] if second else len(lines)] + ["  (... 128 x 128 ...)"])
    text_png = os.path.join(s.tmp, "xprop.png")
    # One label a line, as ImageMagick cuts a label's text at 4 kB; no-break spaces, as it
    # draws nothing for a line of blanks.
    subprocess.run(["convert", "-background", "white", "-fill", "black", "-font",
                    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", "-pointsize", "9"] +
                   [f"label:{line}\u00a0".replace(" ", "\u00a0") for line in text.splitlines()] +
                   ["-gravity", "west", "-append", "-bordercolor", "white", "-border", "8",
                    text_png], check=True, capture_output=True)
    out = os.path.join(s.shots_dir, "desktop-identity.png")
    subprocess.run(["convert", shot, text_png, "-background", "white", "-gravity", "north",
                    "+append", out], check=True, capture_output=True)
    print(f"picture: {out}")


class CursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort),
                ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


class CursorReader:
    """The cursor the X server shows now, through XFixes: (name, hot spot, pixels)."""
    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xfixes = ctypes.CDLL("libXfixes.so.3")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x11.XFree.argtypes = [ctypes.c_void_p]
        self.xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(CursorImage)
        self.xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
        self.display = self.x11.XOpenDisplay(display.encode())
        if not self.display:
            raise StepFailed(f"cannot open {display} to read the cursor")

    def now(self):
        pointer = self.xfixes.XFixesGetCursorImage(self.display)
        image = pointer.contents
        shown = ((image.name or b"").decode(), (image.xhot, image.yhot),
                 tuple(image.pixels[i] for i in range(image.width * image.height)))
        self.x11.XFree(pointer)
        return shown

    def close(self):
        self.x11.XCloseDisplay(self.display)


def scenario_busy_cursor(s, program, _data, slow_driver):
    s.start_x()
    cursor = CursorReader(s.env["DISPLAY"])
    try:
        # The bare screen's cursor, which a window without a cursor of its own shows too.
        s.xdo("mousemove", WIDTH // 2, HEIGHT // 2)
        bare = cursor.now()
        gate = os.path.join(s.tmp, "gate")
        s.start_program(program, {"LD_LIBRARY_PATH": slow_driver, "VELWDM_STANDIN_GATE": gate,
                                  "VELWDM_BOARDS": "0C71:E000"})
        main = s.wait_window(TITLES[0])
        # The window manager maximizes the window after mapping it: the pointer goes onto the
        # window as it then stands, not onto a border of the frame on its way there (whose
        # cursor is the window manager's).
        s.poll(lambda: "MAXIMIZED_VERT" in s.wm_state(main) and "MAXIMIZED_HORZ" in s.wm_state(main),
               10, "the main window to be maximized")
        x, y, w, h = s.geometry(main)
        s.xdo("mousemove", x + w // 2, y + h - 40)
        # The driver is asked at the first idle moment after the window's first paint; until
        # the gate opens it does not answer, and the cursor over the window says so.
        # The busy cursor may be animated (its frames differ pixel by pixel, under no name): it
        # is told by being neither the arrow nor the bare screen's, with one hot spot throughout.
        # The window may show another cursor for a moment as it is made; the busy one stays.
        def busy_now():
            c = cursor.now()
            return c if c[0] != "left_ptr" and c[2] != bare[2] else None

        def settled():
            first = busy_now()
            time.sleep(0.1)
            later = busy_now()
            return first if first and later and later[1] == first[1] else None
        busy = s.poll(settled, 15, "a cursor over the main window other than the arrow and the "
                      "bare screen's")
        for _ in range(5):
            time.sleep(0.05)
            still = busy_now()
            check(still is not None and still[1] == busy[1],
                  "the busy cursor gave way while the driver was still asked")
        check(not s.windows(TITLES[1]), "the instructions opened while the driver was asked")
        open(gate, "w").close()
        s.wait_window(TITLES[1])
        arrow = s.poll(lambda: (lambda c: c if c[0] == "left_ptr" else None)(cursor.now()), 10,
                       "the arrow over the main window once the boards are listed")
        check(busy[2] != arrow[2], "the cursor while the driver was asked was the arrow")
    finally:
        cursor.close()


SCENARIOS = {"identity": scenario_identity, "busy-cursor": scenario_busy_cursor}


def main():
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(2))
    if len(sys.argv) != 6 or sys.argv[4] not in SCENARIOS:
        sys.exit(__doc__)
    program, data, slow_driver, name, shots = sys.argv[1:]
    with Session(os.path.join(shots, name)) as s:
        try:
            SCENARIOS[name](s, os.path.abspath(program), data, slow_driver)
        except StepFailed as e:
            try:
                s.screenshot("failure")
            except Exception:
                pass
            print(f"FAIL {name}: {e}", file=sys.stderr)
            sys.exit(1)
    print(f"PASS {name}")


if __name__ == "__main__":
    main()
