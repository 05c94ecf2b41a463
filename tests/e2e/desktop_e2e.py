#!/usr/bin/python3
"""The program as the desktop sees it, on a private X server under openbox: every window of
the program carries the program's own icon in _NET_WM_ICON and a WM_CLASS whose class is the
desktop entry's StartupWMClass. Keeps a picture of the windows with openbox's window switcher
open, beside xprop's account of the icon and class, as desktop-identity.png.

usage: desktop_e2e.py PROGRAM DESKTOP_ENTRY ICON_FOLDER SHOTS_DIR
"""
import os
import signal
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x11session import HEIGHT, WIDTH, Session, StepFailed  # noqa: E402

TITLES = ["Setup", "Instructions for Settings utility", "QRT-216/224/232(X) Cards installed"]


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


def run(s, program, desktop, icons):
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


def main():
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(2))
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    program, desktop, icons, shots = sys.argv[1:]
    with Session(shots) as s:
        try:
            run(s, os.path.abspath(program), desktop, icons)
        except StepFailed as e:
            try:
                s.screenshot("failure")
            except Exception:
                pass
            print(f"FAIL desktop: {e}", file=sys.stderr)
            sys.exit(1)
    print("PASS desktop")


if __name__ == "__main__":
    main()
