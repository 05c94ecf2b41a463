#!/usr/bin/python3
"""End-to-end scenarios of the settings program on a private X server or in a Wayland session
through XWayland, driven from outside only: xdotool for the pointer and keys, window look-ups by
title, screenshots of the whole screen and, for texts, the accessibility bus.

usage: settings_e2e.py [--wm openbox|kwin|mutter|wayland] PROGRAM SCENARIO SHOTS_DIR
The window manager defaults to openbox; screenshots go to SHOTS_DIR/<wm>/<scenario>/.
"""
import os
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x11session import HEIGHT, WIDTH, WINDOW_MANAGERS, Session, StepFailed  # noqa: E402

MAIN = "Setup"
INSTRUCTIONS = "Instructions for Settings utility"
CARDS = "QRT-216/224/232(X) Cards installed"
HEADER = "QRT-216/224/232(X) Series Settings Program"
PULL = "Pull Down/Up"
HIGH = "High Level"
IMAGE_W, IMAGE_H = 662, 296
PULL_CIRCLES = [(128, 0, 33, 193), (332, 0, 41, 193), (404, 0, 41, 193), (480, 0, 41, 193),
                (552, 0, 41, 193)]
HIGH_CIRCLE = (616, 16, 41, 25)
BOARDS = {"VELWDM_BOARDS": "0C71:E000"}


def check(cond, message):
    if not cond:
        raise StepFailed(message)


# -- the accessibility bus --------------------------------------------------------------------
def a11y_app():
    import pyatspi
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Settings":
            return app
    return None


def a11y_find(root, pred):
    """Every accessible under root for which pred(acc) holds, depth first."""
    found = []
    stack = [root]
    while stack:
        acc = stack.pop()
        try:
            if pred(acc):
                found.append(acc)
            stack.extend(reversed([c for c in acc if c is not None]))
        except Exception:
            continue
    return found


def a11y_window(title):
    app = a11y_app()
    if app is None:
        return None
    for w in app:
        if w is not None and w.name == title:
            return w
    return None


def a11y_texts(s, title, timeout=15, having=None):
    """Names of labels and contents of text boxes in the window titled `title`; with `having`,
    read again until that text is among them (a window's accessibles come onto the bus one after
    the other) or the time is up, and returned as they then are."""
    def read():
        w = a11y_window(title)
        if w is None:
            return None
        out = []
        for acc in a11y_find(w, lambda a: a.getRoleName() in ("label", "text")):
            if acc.getRoleName() == "label":
                out.append(acc.name)
            else:
                out.append(acc.queryText().getText(0, -1))
        if having is not None and having not in out and time.monotonic() < end:
            return None
        return out or None
    end = time.monotonic() + timeout
    return s.poll(read, timeout + 1, f'the texts of "{title}" on the accessibility bus')


def combo_text(title):
    """Text the combo box in the window titled `title` shows: its selected item."""
    import pyatspi
    w = a11y_window(title)
    if w is None:
        return None
    combos = a11y_find(w, lambda a: a.getRoleName() == "combo box")
    if not combos:
        return None
    combo = combos[0]
    for item in a11y_find(combo, lambda a: a.getRoleName() == "list item"):
        if item.getState().contains(pyatspi.STATE_SELECTED):
            return item.name
    return None


def center(ext):
    x, y, w, h = ext
    return x + w // 2, y + h // 2


def extents(acc):
    import pyatspi
    e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


# -- what the scenarios share -----------------------------------------------------------------
def start(s, program, env=BOARDS, a11y=False):
    s.start_x()
    extra = dict(env)
    if a11y:
        s.start_dbus()
        os.environ["DISPLAY"] = s.env["DISPLAY"]
        if "XAUTHORITY" in s.env:
            os.environ["XAUTHORITY"] = s.env["XAUTHORITY"]
        extra["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    s.start_program(program, extra)
    main = s.wait_window(MAIN)
    if s.wm == "wayland":
        # Started as a desktop starts it, the program chose XWayland itself.
        check(platform_plugins(s.program.pid) == ["xcb"],
              f"the program loaded the platform plugins {platform_plugins(s.program.pid)}, "
              "not xcb alone")
    instructions = s.wait_window(INSTRUCTIONS)
    # Some window managers maximize after the first map: measure only the maximized window.
    s.poll(lambda: "MAXIMIZED_VERT" in s.wm_state(main) and "MAXIMIZED_HORZ" in s.wm_state(main)
           and s.frame_geometry(main)[2] == WIDTH, 10, "the main window to be maximized")
    return main, instructions


def platform_plugins(pid):
    """Qt platform plugins the process has loaded, by name ("xcb", "wayland-generic", ...)."""
    import re
    with open(f"/proc/{pid}/maps") as f:
        return sorted(set(re.findall(r"/platforms/libq([\w-]+)\.so", f.read())))


def client_top(s, main):
    """Screen row where the main window's client area starts, below its menu bar: the first
    white row in the right-hand margin, where neither menu titles nor the header reach."""
    x, y, w, h = s.geometry(main)
    scr = s.snapshot()
    col = x + w - 3
    for row in range(y, y + 80):
        if scr.pixel(col, row) == (255, 255, 255):
            return row
    raise StepFailed("no white client area found below the menu bar")


def image_origin(s, main):
    """Where the centring rule puts the photograph's top-left corner on the screen."""
    x, y, w, h = s.geometry(main)
    fx, fy, fw, fh = s.frame_geometry(main)
    return x + (w - IMAGE_W) // 2, client_top(s, main) + (fh - IMAGE_H) // 2


def close_window(s, title):
    """Close a window as a person would with the keyboard: the window manager's Alt+F4, pressed
    again if the manager had not yet taken its key grab for the newly active window. A Wayland
    compositor takes its shortcuts from its own input only, which xdotool does not reach: there
    the window manager is asked as its close box asks."""
    wid = s.wait_window(title)
    if s.wm == "wayland":
        s.close_by_wm(wid)
        s.wait_no_window(title, timeout=5)
        return
    for attempt in range(3):
        s.xdo("windowactivate", "--sync", wid)
        s.xdo("key", "--clearmodifiers", "alt+F4")
        try:
            s.wait_no_window(title, timeout=3)
            return
        except StepFailed:
            if attempt == 2:
                raise


def close_cards(s):
    """The cards window is placed by the window manager, over the photograph by some: closed
    first where a scenario points at the circles."""
    s.wait_window(CARDS)
    close_window(s, CARDS)


def region_bytes(s, ox, oy, rects):
    scr = s.snapshot()
    return [scr.region(ox + x, oy + y, w, h) for x, y, w, h in rects]


def differs(a, b):
    return sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3])


def dark_runs(scr, ext):
    """Lengths of the horizontal runs of dark pixels in a screen rectangle: the stems of a
    text drawn dark on light, as wide as the screen shows them."""
    x, y, w, h = ext
    runs = []
    for row in range(y, y + h):
        run = 0
        for col in range(x, x + w + 1):
            dark = col < x + w and sum(scr.pixel(col, row)) < 3 * 128
            if dark:
                run += 1
            elif run:
                runs.append(run)
                run = 0
    return runs


def check_header_is_bold(s):
    """The header is Tahoma, 18 points, bold: its stems, the commonest width of a dark run across
    its rows, show at least 3 pixels wide on the screen (regular Tahoma draws them 2 wide)."""
    from collections import Counter
    w = a11y_window(MAIN)
    labels = a11y_find(w, lambda a: a.getRoleName() == "label" and "Series" in (a.name or ""))
    check(labels, "a header label on the accessibility bus")
    runs = Counter(dark_runs(s.snapshot(), extents(labels[0])))
    check(runs, f"no dark pixels in the header at {extents(labels[0])}")
    stem = runs.most_common(1)[0][0]
    check(stem >= 3, f"the header's stems are {stem} pixels wide, not bold (dark runs by width: "
          f"{dict(sorted(runs.items()))})")


def focused(title):
    """The control that holds the keyboard focus in the window titled `title`: the innermost
    accessible in the focused state, leaving out the current entry of a combo box's list (which
    Qt marks focused within the list) and the containers around the control."""
    import pyatspi
    w = a11y_window(title)
    if w is None:
        return None
    found = a11y_find(w, lambda a: a.getState().contains(pyatspi.STATE_FOCUSED)
                      and a.getRoleName() not in ("frame", "dialog", "list", "list item"))
    return found[-1] if found else None


def names_of(title, role):
    w = a11y_window(title)
    return [a.name for a in a11y_find(w, lambda a: a.getRoleName() == role)] if w else []


# -- scenarios --------------------------------------------------------------------------------
def scenario_start(s, program):
    """Maximized main window, photograph placed by the centring rule, header and cards window
    with a board, the instructions window centred on the main window."""
    main, instructions = start(s, program, a11y=True)
    s.poll(lambda: "MAXIMIZED_VERT" in s.wm_state(main) and "MAXIMIZED_HORZ" in s.wm_state(main),
           10, "the main window to be maximized")
    fx, fy, fw, fh = s.frame_geometry(main)
    check((fx, fy, fw, fh) == (0, 0, 1280, 1024),
          f"the maximized main window's frame is {fx},{fy} {fw}x{fh}, not the whole screen")

    texts = a11y_texts(s, MAIN, having=HEADER)
    check(HEADER in texts, f"header texts: {texts}")
    s.wait_window(CARDS)
    cards = a11y_texts(s, CARDS)
    check(any("QRT-224" in t and "Base Address: E000" in t for t in cards),
          f"cards window lists {cards}")
    check_header_is_bold(s)

    # The instructions window stays on top over the photograph; moving it aside is what a person
    # does to see the board. Its place is checked first.
    ix, iy, iw, ih = s.frame_geometry(instructions)
    mcx, mcy = fx + fw / 2, fy + fh / 2
    check(abs(ix + iw / 2 - mcx) <= 2 and abs(iy + ih / 2 - mcy) <= 2,
          f"instructions frame {ix},{iy} {iw}x{ih} is not centred on the main window "
          f"(centre {mcx},{mcy})")
    s.screenshot("start-with-instructions")
    close_window(s, INSTRUCTIONS)

    ox, oy = image_origin(s, main)
    s.xdo("mousemove", 1, fh - 2)

    def board_in_place():
        scr = s.snapshot()
        white = (255, 255, 255)
        # Inside: a board is not white; just outside each edge: white client area.
        inside = scr.count(ox + 2, oy + 200, IMAGE_W - 4, 90, lambda p: p != white)
        if inside < (IMAGE_W - 4) * 90 * 0.9:
            return False
        edges = [(ox - 1, oy + 200, 1, 90), (ox + IMAGE_W, oy + 200, 1, 90),
                 (ox + 2, oy - 1, IMAGE_W - 4, 1), (ox + 2, oy + IMAGE_H, IMAGE_W - 4, 1)]
        for e in edges:
            if scr.count(*e, lambda p: p != white) > 0:
                return False
        # ...and the board's own corner rows are reached.
        return scr.count(ox + 2, oy, IMAGE_W - 4, 1, lambda p: p != white) > (IMAGE_W - 4) // 2 \
            and scr.count(ox + 2, oy + IMAGE_H - 1, IMAGE_W - 4, 1,
                          lambda p: p != white) > (IMAGE_W - 4) // 2
    try:
        s.poll(board_in_place, 10, f"the photograph at {ox},{oy}")
    finally:
        s.screenshot("start")


def scenario_start_without_board(s, program):
    main, instructions = start(s, program, env={"VELWDM_BOARDS": ""}, a11y=True)
    texts = s.poll(lambda: (lambda t: t if "No QRT-216/224/232(X) Series Card Found" in t
                            else None)(a11y_texts(s, MAIN)), 15, "the no-card header")
    s.screenshot("start-no-board")
    check(texts is not None, "header")


def scenario_hover(s, program):
    main, instructions = start(s, program)
    close_window(s, INSTRUCTIONS)
    close_cards(s)
    ox, oy = image_origin(s, main)
    rest_spot = (ox + 60, oy + 260)
    s.xdo("mousemove", *rest_spot)
    rects = PULL_CIRCLES
    rest = region_bytes(s, ox, oy, rects)
    s.screenshot("hover-rest")

    x, y, w, h = PULL_CIRCLES[2]
    centre = (ox + x + w // 2, oy + y + h // 2)
    s.xdo("mousemove", *centre)
    popup = s.wait_window(PULL)
    s.poll(lambda: s.active_window() == popup, 5,
           f"the popup to be the active window (active: {s.active_window():#x})")
    try:
        s.poll(lambda: all(differs(a, b) > 20 for a, b in
                           zip(rest, region_bytes(s, ox, oy, rects))), 5,
               "all five pull circles to light")
    finally:
        s.screenshot("hover-lit")
    check(popup is not None, "popup")

    lit = region_bytes(s, ox, oy, rects)
    s.xdo("mousemove", *rest_spot)
    s.wait_no_window(PULL)
    try:
        s.poll(lambda: all(differs(a, b) > 20 for a, b in
                           zip(lit, region_bytes(s, ox, oy, rects))), 5,
               "the pull circles to go dark again")
    finally:
        s.screenshot("hover-left")
    # The rest look after a hover should be the rest look before it.
    after = region_bytes(s, ox, oy, rects)
    changed = [differs(a, b) for a, b in zip(rest, after)]
    check(all(c == 0 for c in changed),
          f"pixels changed against the first rest look, per circle: {changed}")

    # Shown again by a second hover, the popup is the active window as it was the first time.
    s.xdo("mousemove", *centre)
    again = s.wait_window(PULL)
    try:
        s.poll(lambda: s.active_window() == again, 5,
               f"the popup shown again to be the active window (active: {s.active_window():#x})")
    finally:
        s.screenshot("hover-again")

    # Another client's grab takes the pointer where it rests and gives it back: no leave and
    # no entry for the person at the screen. The lit popup stays; a circle whose popup the menu
    # closed under the resting pointer does not open it again, nor when the pointer then moves
    # within the circle; leaving and coming back does.
    s.grab_pointer_briefly()
    s.xdo("mousemove", centre[0], centre[1] + 1)
    s.poll(lambda: s.active_window() == again, 5, "the popup to stay the active window after a grab")
    check(s.windows(PULL) == [again], f"the popup after a grab: {s.windows(PULL)}")
    mx, my, _, _ = s.geometry(main)
    under_menu = [(30, 20, 120, 40)]

    def settings_pull_from_keyboard():
        s.xdo("windowactivate", "--sync", main)
        closed = region_bytes(s, mx, my, under_menu)
        s.xdo("key", "--clearmodifiers", "alt+s")
        s.poll(lambda: differs(closed[0], region_bytes(s, mx, my, under_menu)[0]) > 20, 5,
               "the Settings menu to open")
        s.xdo("key", "--clearmodifiers", "p")
    # The item checks the popup that the hover showed, then closes it.
    settings_pull_from_keyboard()
    s.poll(lambda: s.active_window() == again, 5, "the popup to be active from its menu item")
    settings_pull_from_keyboard()
    s.wait_no_window(PULL)
    s.grab_pointer_briefly()
    for nudge in range(2, 12):
        s.xdo("mousemove", centre[0], centre[1] + nudge)
        check(not s.windows(PULL), "the popup closed from the menu opened again after a grab")
    s.xdo("mousemove", *rest_spot)
    s.xdo("mousemove", *centre)
    s.wait_window(PULL)


def scenario_pin(s, program):
    main, instructions = start(s, program, a11y=True)
    close_window(s, INSTRUCTIONS)
    close_cards(s)
    ox, oy = image_origin(s, main)
    x, y, w, h = HIGH_CIRCLE
    s.xdo("mousemove", ox + x + w // 2, oy + y + h // 2)
    s.wait_window(HIGH)
    s.xdo("click", 1)
    s.poll(lambda: combo_text(HIGH), 10, "the High Level combo box on the accessibility bus")
    check(combo_text(HIGH) == "High 5V", f"initial combo text {combo_text(HIGH)!r}")

    def jumper(label):
        """The jumper drawing above a voltage label, found from the label's place."""
        w = a11y_window(HIGH)
        lab = a11y_find(w, lambda a: a.getRoleName() == "label" and a.name == label)[0]
        lx, ly, lw, lh = extents(lab)
        return lx + lw // 2, ly - 18
    steps = [("1.8V", "High 1.8V"), ("3.3V", "High 3.3V"), ("2.5V", "High 2.5V"),
             ("5V", "High 5V")]
    for label, expected in steps:
        s.xdo("mousemove", *jumper(label))
        s.xdo("click", 1)
        s.poll(lambda: combo_text(HIGH) == expected, 5,
               f'the combo to read "{expected}" after a click on the {label} jumper '
               f'(reads {combo_text(HIGH)!r})')
        if label == "3.3V":
            s.screenshot("pin-3v3")

    # Pinned: crossing back over the photograph and off to the margin leaves it open.
    s.xdo("mousemove", ox + 60, oy + 260)
    s.xdo("mousemove", ox + IMAGE_W + 100, oy + IMAGE_H + 100)
    s.screenshot("pin-after-leave")
    for _ in range(10):
        check(s.windows(HIGH), "the pinned High Level window closed when the pointer left")
        time.sleep(0.03)
    s.xdo("mousemove", *jumper("1.8V"))
    s.xdo("click", 1)
    s.poll(lambda: combo_text(HIGH) == "High 1.8V", 5, "the pinned popup to still answer clicks")


def menu_items(title_of_menu):
    w = a11y_window(MAIN)
    bars = a11y_find(w, lambda a: a.getRoleName() == "menu bar") if w is not None else []
    if not bars:
        return None, None
    bar = bars[0]
    for m in bar:
        if m.name == title_of_menu:
            return m, [i.name for i in a11y_find(m, lambda a: a.getRoleName() == "menu item"
                                                 and a is not m)]
    return None, None


def scenario_menus(s, program):
    import pyatspi
    main, instructions = start(s, program, a11y=True)
    s.poll(lambda: menu_items("Settings")[0], 10, 'a "Settings" menu in the menu bar')
    menu, items = menu_items("Settings")
    check(PULL in items and HIGH in items, f"Settings menu lists {items}")
    s.xdo("windowactivate", "--sync", main)
    s.xdo("key", "--clearmodifiers", "alt+s")
    s.poll(lambda: extents(a11y_find(menu, lambda a: a.getRoleName() == "menu item"
                                     and a.name == HIGH)[0])[2] > 0, 5, "the Settings menu open")
    s.screenshot("menu-settings")
    item = a11y_find(menu, lambda a: a.getRoleName() == "menu item" and a.name == HIGH)[0]
    s.xdo("mousemove", *center(extents(item)))
    s.xdo("click", 1)
    s.wait_window(HIGH)
    s.poll(lambda: item.getState().contains(pyatspi.STATE_CHECKED), 5,
           'the "High Level" item to be checked')
    s.screenshot("menu-high-open")
    close_window(s, HIGH)

    # The tour from the instructions window.
    def button(title, name):
        w = s.poll(lambda: a11y_window(title), 10, f'"{title}" on the accessibility bus')
        return s.poll(lambda: (a11y_find(w, lambda a: a.getRoleName() == "push button"
                                         and a.name == name) or [None])[0], 10,
                      f'a "{name}" button in "{title}"')
    s.xdo("key", "--clearmodifiers", "alt+h")
    s.xdo("key", "o")
    s.wait_window(INSTRUCTIONS)
    s.xdo("mousemove", *center(extents(button(INSTRUCTIONS, "Start"))))
    s.xdo("click", 1)
    s.wait_window(PULL)
    s.screenshot("tour-pull")
    nxt = button(PULL, "Next")
    s.xdo("mousemove", *center(extents(nxt)))
    s.xdo("click", 1)
    s.wait_window(HIGH)
    s.wait_no_window(PULL)
    s.screenshot("tour-high")
    done = button(HIGH, "Done")
    s.xdo("mousemove", *center(extents(done)))
    s.xdo("click", 1)
    s.wait_no_window(HIGH)
    s.screenshot("tour-done")


def scenario_keyboard(s, program):
    """Without a mouse: Tab reaches the first circle, a button named by its title; Space opens
    and pins its popup, whose combo box then has the focus and is named by the choice's label;
    every window is a frame or a dialog named by its caption."""
    main, instructions = start(s, program, a11y=True)
    s.wait_window(CARDS)
    close_window(s, INSTRUCTIONS)
    s.xdo("windowactivate", "--sync", main)
    s.poll(lambda: a11y_window(MAIN), 10, "the main window on the accessibility bus")

    def tab_to(name):
        s.xdo("key", "--clearmodifiers", "Tab")
        return s.poll(lambda: (lambda f: f if f is not None and f.name == name else None)(
            focused(MAIN)), 5, f'the focus on "{name}" after Tab (it is on '
            f'{getattr(focused(MAIN), "name", None)!r})')
    circle = tab_to(PULL)
    check(circle.getRoleName() == "push button", f"a circle is a {circle.getRoleName()!r}")
    actions = circle.queryAction()
    check("press" in [actions.getName(i).lower() for i in range(actions.nActions)],
          "a circle has no press action")
    s.screenshot("keyboard-focus")
    s.xdo("key", "--clearmodifiers", "space")
    s.wait_window(PULL)
    combo = s.poll(lambda: (lambda f: f if f is not None and f.getRoleName() == "combo box"
                            else None)(focused(PULL)), 10,
                   f'the focus on the combo box of "{PULL}" (it is on '
                   f'{getattr(focused(PULL), "name", None)!r})')
    check(combo.name == "Pull / Dn / Up", f"the pull combo box is named {combo.name!r}")
    s.screenshot("keyboard-pull")

    # Back on the main window the focus is where the user left it; five more steps reach the
    # High Level circle.
    s.xdo("windowactivate", "--sync", main)
    for _ in range(4):
        s.xdo("key", "--clearmodifiers", "Tab")
    tab_to(HIGH)
    s.xdo("key", "--clearmodifiers", "Return")
    s.wait_window(HIGH)
    s.poll(lambda: getattr(focused(HIGH), "name", None) == HIGH, 10,
           f'the focus on the combo box of "{HIGH}"')
    check(names_of(HIGH, "combo box") == [HIGH], f"High Level combo boxes {names_of(HIGH, 'combo box')}")
    check(names_of(PULL, "combo box") == ["Pull / Dn / Up"],
          f"Pull Down/Up combo boxes {names_of(PULL, 'combo box')}")

    app = a11y_app()
    windows = {w.name: w.getRoleName() for w in app if w is not None}
    expected = {MAIN: "frame", CARDS: "dialog", PULL: "dialog", HIGH: "dialog"}
    for name, role in expected.items():
        check(windows.get(name) == role, f'window "{name}" is a {windows.get(name)!r}, '
              f"not a {role} (windows: {windows})")
    check(all(role in ("frame", "dialog") and name for name, role in windows.items()),
          f"every window a named frame or dialog: {windows}")


def scenario_exit(s, program):
    main, instructions = start(s, program)
    s.wait_window(CARDS)
    check(s.windows(INSTRUCTIONS) and s.windows(CARDS), "other windows are open")
    s.screenshot("exit-before")
    s.xdo("windowactivate", "--sync", main)
    s.xdo("key", "--clearmodifiers", "alt+f")
    s.xdo("key", "e")
    status = s.poll(lambda: s.program.poll() is not None, 10, "program to end after File > Exit")
    check(status, "ended")
    check(s.program.returncode == 0, f"exit status {s.program.returncode}")


def overlap(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


def check_shown(s, wid, what):
    """Shown as the design means it: not minimised, on screen, the active window."""
    s.poll(lambda: s.wm_iconic(wid) is False, 5, f"{what} to be restored (WM_STATE Normal)")
    s.poll(lambda: s.active_window() == wid, 5,
           f"{what} to be the active window (active: {s.active_window():#x})")
    x, y, w, h = s.frame_geometry(wid)
    check(x >= 0 and y >= 0 and x + w <= WIDTH and y + h <= HEIGHT,
          f"{what} is not wholly on the screen: {x},{y} {w}x{h}")


def scenario_windows(s, program):
    """What the window manager decides about the windows built in code: where the cards window
    is placed, that they belong to the main window and stay on top, that one minimised by the
    window manager comes back when the program shows it, and the main window's restored outer
    size. The steps do not depend on one another: every finding is reported."""
    main, instructions = start(s, program, a11y=True)
    cards = s.wait_window(CARDS)
    findings = []

    def expect(step):
        try:
            step()
        except StepFailed as e:
            findings.append(str(e))

    def placement():
        header = s.poll(lambda: [extents(a) for a in a11y_find(
            a11y_window(MAIN), lambda a: a.getRoleName() == "label" and "Series" in a.name)],
            10, "the header label on the accessibility bus")[0]
        bar = s.poll(lambda: [extents(a) for a in a11y_find(
            a11y_window(MAIN), lambda a: a.getRoleName() == "menu bar")], 10,
            "the menu bar on the accessibility bus")[0]
        # The menu bar with the title bar above it: from the frame's top to the bar's bottom.
        mx, my, mw, mh = s.frame_geometry(main)
        menu_bar = (mx, my, mw, bar[1] + bar[3] - my)
        placed = s.frame_geometry(cards)
        check(not overlap(placed, menu_bar) and not overlap(placed, header),
              f"the cards window {placed} covers the main window's menu bar {menu_bar} "
              f"or header {header}")
    s.screenshot("windows-start")
    expect(placement)
    for wid, what in ((cards, "the cards window"), (instructions, "the instructions window")):
        transient = s.out(["xprop", "-id", str(wid), "WM_TRANSIENT_FOR"]).decode()
        expect(lambda: check(f"{main:#x}" in transient, f"{what} is not transient for the main "
                                                        f"window: {transient.strip()}"))
        state = s.wm_state(wid)
        expect(lambda: check("ABOVE" in state, f"{what} does not stay on top: {state.strip()}"))

    def minimised_then_shown(wid, what, menu_keys):
        s.xdo("windowminimize", "--sync", wid)
        s.poll(lambda: s.wm_iconic(wid), 5, f"{what} to be minimised")
        s.xdo("windowactivate", "--sync", main)
        s.xdo("key", "--clearmodifiers", *menu_keys)
        check_shown(s, wid, f"{what} shown from the menu")
    expect(lambda: minimised_then_shown(cards, "the cards window", ["alt+f", "Return"]))
    s.screenshot("windows-cards-again")
    expect(lambda: minimised_then_shown(instructions, "the instructions window", ["alt+h", "o"]))

    # Restored from maximized, the main window's outer box is its designed size.
    def restored():
        s.run_ok(["wmctrl", "-i", "-r", str(main), "-b", "remove,maximized_vert,maximized_horz"])
        s.poll(lambda: "MAXIMIZED" not in s.wm_state(main), 5, "the main window to be restored")
        try:
            s.poll(lambda: s.frame_geometry(main)[2:] == (812, 612), 5,
                   f"the restored main window's outer box to be 812x612 "
                   f"(is {s.frame_geometry(main)[2]}x{s.frame_geometry(main)[3]})")
        finally:
            s.screenshot("windows-restored")
    expect(restored)
    check(not findings, "; ".join(findings))


def scenario_wayland_native(s, program):
    """The user's choice of Qt's own Wayland platform is kept: the program starts, shows its
    windows (placed by the compositor, no X window of it on XWayland) and ends from its menu."""
    s.start_x()
    s.start_dbus()
    extra = dict(BOARDS, QT_QPA_PLATFORM="wayland", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    s.start_program(program, extra)
    s.poll(lambda: a11y_window(MAIN), 20, "the main window on the accessibility bus")
    check(platform_plugins(s.program.pid) == ["wayland-generic"],
          f"the program loaded the platform plugins {platform_plugins(s.program.pid)}")
    texts = a11y_texts(s, MAIN, having=HEADER)
    check(HEADER in texts, f"header texts: {texts}")
    check(not s.windows(MAIN), "the main window is an X window on XWayland")
    for title in (INSTRUCTIONS, CARDS):
        s.poll(lambda: a11y_window(title), 10, f'"{title}" on the accessibility bus')

    def shows_main():
        # The header's label is on screen: dark text where the accessibility bus places it.
        labels = a11y_find(a11y_window(MAIN),
                           lambda a: a.getRoleName() == "label" and "Series" in (a.name or ""))
        return labels and dark_runs(s.snapshot(), extents(labels[0]))
    try:
        s.poll(shows_main, 10, "the header drawn on the screen")
    finally:
        s.screenshot("native-start")
    menu, items = s.poll(lambda: (lambda m: m if m[0] else None)(menu_items("File")), 10,
                         'a "File" menu in the menu bar')
    exit_item = a11y_find(menu, lambda a: a.getRoleName() == "menu item" and a.name == "Exit")
    check(exit_item, f"the File menu lists {items}")
    exit_item[0].queryAction().doAction(0)
    s.poll(lambda: s.program.poll() is not None, 10, "program to end after File > Exit")
    check(s.program.returncode == 0, f"exit status {s.program.returncode}")


SCENARIOS = {
    "start": scenario_start,
    "start-no-board": scenario_start_without_board,
    "hover": scenario_hover,
    "pin": scenario_pin,
    "menus": scenario_menus,
    "exit": scenario_exit,
    "keyboard": scenario_keyboard,
    "windows": scenario_windows,
    "wayland-native": scenario_wayland_native,
}


def main():
    # A timeout's SIGTERM must still run the clean-up that ends Xvfb, the window manager and the
    # program.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(2))
    args = sys.argv[1:]
    wm = "openbox"
    if len(args) >= 2 and args[0] == "--wm":
        wm, args = args[1], args[2:]
    if len(args) != 3 or args[1] not in SCENARIOS or wm not in WINDOW_MANAGERS:
        sys.exit(f"usage: {sys.argv[0]} [--wm {{{'|'.join(WINDOW_MANAGERS)}}}] PROGRAM "
                 f"{{{'|'.join(SCENARIOS)}}} SHOTS_DIR")
    program, name, shots = args
    with Session(os.path.join(shots, wm, name), wm=wm) as s:
        try:
            SCENARIOS[name](s, os.path.abspath(program))
            if wm == "wayland":
                # A window that names another the compositor does not manage as its owner does
                # not belong to the main window.
                warnings = [line for line in s.wm_log().splitlines()
                            if "Invalid WM_TRANSIENT_FOR" in line]
                check(not warnings, "the compositor refused the owner of windows: " +
                      "; ".join(warnings))
        except StepFailed as e:
            try:
                s.screenshot("failure")
            except Exception:
                pass
            print(f"FAIL {wm} {name}: {e}", file=sys.stderr)
            sys.exit(1)
    print(f"PASS {wm} {name}")


if __name__ == "__main__":
    main()
