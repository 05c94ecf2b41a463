"""A private desktop session for driving the settings program from outside: Xvfb on a free display
under a window manager (openbox, KWin or Mutter), or Mutter as a headless Wayland compositor with
XWayland; an optional session bus for the accessibility read, and helpers that poll for what a
person would see (windows by title, pixels) instead of sleeping."""
import ctypes
import os
import re
import threading
import select
import shutil
import signal
import subprocess
import tempfile
import time

WIDTH, HEIGHT = 1280, 1024

# The desktops the program is tested under: openbox as it is; KWin without compositing and with
# a runtime folder of its own; Mutter as an X11 window manager. KWin and Mutter each get a
# private session bus, which they ask for. "wayland" is a Wayland session: Mutter as a headless
# compositor that starts XWayland itself; there the screen is read through Mutter's ScreenCast
# and PipeWire (XWayland is rootless, its root window holds no picture).
WINDOW_MANAGERS = ("openbox", "kwin", "mutter", "wayland")


def wm_command(name, env, tmp):
    """The command line and environment that start window manager `name` on env's display, with
    env's XDG_RUNTIME_DIR."""
    env = dict(env)
    if name == "openbox":
        # openbox runs its --startup command once it has taken on the windows already there and
        # reads events: before that a window mapped in the gap between its announcing itself
        # (_NET_SUPPORTING_WM_CHECK) and the end of its start-up can stay unmapped for good.
        return ["openbox", "--replace", "--startup", f"touch {os.path.join(tmp, 'openbox.ready')}"], env
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    if name == "kwin":
        env["KWIN_COMPOSE"] = "N"
        return ["dbus-run-session", "--", "kwin_x11", "--replace"], env
    # Mutter's compositor paces its window animations by the screen's refresh, which Xvfb never
    # reports: an animation started by minimising or restoring a window can stop part way until
    # something else is drawn, and Mutter then hands clicks to the window where it was last drawn
    # (a restored window, shrunk over another, takes that window's clicks as a move of its own).
    # The session runs as Mutter's own tests do, with its animations off.
    env["MUTTER_DEBUG_DISABLE_ANIMATIONS"] = "1"
    return ["dbus-run-session", "--", "mutter", "--x11", "--replace"], env


class StepFailed(Exception):
    pass


class Session:
    def __init__(self, shots_dir, env_extra=None, wm="openbox"):
        if wm not in WINDOW_MANAGERS:
            raise ValueError(f"unknown window manager {wm!r}; one of {', '.join(WINDOW_MANAGERS)}")
        self.wm = wm
        self.shots_dir = shots_dir
        # Only this run's pictures: a failure.png of an earlier run would mislead.
        shutil.rmtree(shots_dir, ignore_errors=True)
        os.makedirs(shots_dir, exist_ok=True)
        self.procs = []
        self.groups = []  # process groups of our own, ended whole at close
        self.program = None
        self.env = dict(os.environ)
        self.env.update(env_extra or {})
        self.tmp = tempfile.mkdtemp(prefix="e2e-")
        # A runtime folder of the session's own (mode 0700), as a desktop session has.
        self.env["XDG_RUNTIME_DIR"] = os.path.join(self.tmp, "runtime")
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700)

    # -- life cycle ---------------------------------------------------------------------------
    def start_x(self):
        if self.wm == "wayland":
            self.start_wayland()
            return
        # Xvfb picks a free display itself and writes its number once it accepts connections, so
        # that X servers of tests running beside this one cannot take the same number.
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                                 f"{WIDTH}x{HEIGHT}x24", "-nolisten", "tcp"],
                                pass_fds=(write_fd,), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        self.procs.append(xvfb)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            ready, _, _ = select.select([pipe], [], [], 20)
            number = pipe.readline().strip() if ready else ""
        if not number.isdigit():
            raise StepFailed(f"Xvfb did not start (status {xvfb.poll()})")
        self.env["DISPLAY"] = f":{number}"
        self.start_wm(xvfb)

    def start_wm(self, xvfb):
        # One window manager, given time: under a loaded machine its start can take seconds, and
        # a second "--replace" started beside a slow first one only makes both start over. A new
        # one is started only when the last has ended. It is ready once it has set
        # _NET_SUPPORTING_WM_CHECK on the root window.
        name = self.wm
        command, env = wm_command(name, self.env, self.tmp)
        log_path = os.path.join(self.tmp, f"{name}.log")
        wm = None
        end = time.monotonic() + 30
        ready = os.path.join(self.tmp, "openbox.ready")

        def managing():
            if name == "openbox" and not os.path.exists(ready):
                return False
            return b"window id" in self.out(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"])
        while not managing():
            if xvfb.poll() is not None:
                raise StepFailed(f"Xvfb ended (status {xvfb.returncode}) before {name} managed "
                                 "the screen")
            if wm is None or wm.poll() is not None:
                with open(log_path, "ab") as log:
                    # A process group of its own: the session bus that KWin and Mutter run under
                    # ends with it.
                    wm = subprocess.Popen(command, env=env, stdout=log, stderr=subprocess.STDOUT,
                                          start_new_session=True)
                self.procs.append(wm)
                self.groups.append(wm.pid)
            if time.monotonic() > end:
                with open(log_path, "rb") as f:
                    said = "\n".join(f.read().decode(errors="replace").splitlines()[-5:])
                raise StepFailed(f"timed out waiting for {name} to manage the screen "
                                 f"({name} {'running' if wm.poll() is None else 'ended'}; "
                                 f"it said: {said or 'nothing'})")
            time.sleep(0.03)

    def start_wayland(self):
        """Mutter as a Wayland compositor on a virtual monitor of the test screen's size. It
        starts XWayland and runs one command inside the session, which here writes out the
        session's environment (the one a desktop gives the programs it starts) and waits; the
        session ends with its process group at close."""
        for key in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS",
                    "QT_QPA_PLATFORM"):
            self.env.pop(key, None)
        env_file = os.path.join(self.tmp, "session.env")
        inner = ["/bin/sh", "-c", 'env -0 >"$1.part" && mv "$1.part" "$1" && exec sleep infinity',
                 "sh", env_file]
        command = ["dbus-run-session", "--", "mutter", "--wayland", "--headless",
                   "--virtual-monitor", f"{WIDTH}x{HEIGHT}", "--", *inner]
        log_path = os.path.join(self.tmp, "wayland.log")
        with open(log_path, "ab") as log:
            mutter = subprocess.Popen(command, env=self.env, stdout=log, stderr=subprocess.STDOUT,
                                      start_new_session=True)
        self.procs.append(mutter)
        self.groups.append(mutter.pid)

        def said():
            with open(log_path, "rb") as f:
                return "\n".join(f.read().decode(errors="replace").splitlines()[-5:]) or "nothing"

        def session_ready():
            if mutter.poll() is not None:
                raise StepFailed(f"mutter ended (status {mutter.returncode}); it said: {said()}")
            return os.path.exists(env_file)
        try:
            self.poll(session_ready, 30, "the Wayland session")
        except StepFailed as e:
            raise StepFailed(f"{e}; mutter said: {said()}")
        with open(env_file, "rb") as f:
            inside = dict(item.split("=", 1) for item in f.read().decode().split("\0") if "=" in item)
        for key in ("WAYLAND_DISPLAY", "DISPLAY", "XAUTHORITY"):
            if key not in inside:
                raise StepFailed(f"the Wayland session gives no {key}")
            self.env[key] = inside[key]
        # Mutter's own bus, kept apart: the accessibility read may bring a bus of its own.
        self.session_bus = inside["DBUS_SESSION_BUS_ADDRESS"]
        self.poll(lambda: b"window id" in self.out(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]),
                  30, "mutter to manage XWayland's windows")

    def wm_log(self):
        """What the Wayland session's compositor has said so far."""
        try:
            with open(os.path.join(self.tmp, "wayland.log"), "rb") as f:
                return f.read().decode(errors="replace")
        except FileNotFoundError:
            return ""

    def start_dbus(self):
        out = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1",
                              "--print-pid=1"], capture_output=True, text=True, check=True,
                             env=self.env).stdout.split()
        self.env["DBUS_SESSION_BUS_ADDRESS"] = out[0]
        self.dbus_pid = int(out[1])
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = out[0]

    def start_program(self, path, env_extra=None):
        env = dict(self.env)
        # Under Wayland the program is started as a desktop starts it and picks its platform
        # itself.
        if self.wm != "wayland":
            env["QT_QPA_PLATFORM"] = "xcb"
        env.update(env_extra or {})
        self.program = subprocess.Popen([path], env=env, cwd=self.tmp)
        self.procs.append(self.program)
        return self.program

    def close(self):
        if getattr(self, "cast", None):
            self.cast.close()
        for p in reversed(self.procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        # What a window manager's session left in its process group: its bus, its helpers.
        for group in self.groups:
            try:
                os.killpg(group, signal.SIGKILL)
            except ProcessLookupError:
                pass
        if getattr(self, "dbus_pid", None):
            try:
                os.kill(self.dbus_pid, 15)
            except ProcessLookupError:
                pass
        # The window manager's own log, kept where the person replaying a failure asked for it.
        keep = os.environ.get("E2E_KEEP_WM_LOG")
        if keep:
            for name in (f"{self.wm}.log", "wayland.log"):
                if os.path.exists(os.path.join(self.tmp, name)):
                    shutil.copyfile(os.path.join(self.tmp, name), keep)
        shutil.rmtree(self.tmp, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # -- running tools ------------------------------------------------------------------------
    def out(self, cmd):
        return subprocess.run(cmd, env=self.env, capture_output=True).stdout

    def run_ok(self, cmd):
        return subprocess.run(cmd, env=self.env, capture_output=True).returncode == 0

    def xdo(self, *args):
        subprocess.run(["xdotool", *map(str, args)], env=self.env, check=True,
                       capture_output=True)

    def poll(self, cond, timeout, what):
        end = time.monotonic() + timeout
        while True:
            if self.program is not None and self.program.poll() is not None and \
                    not what.startswith("program"):
                raise StepFailed(f"the program ended (status {self.program.returncode}) "
                                 f"while waiting for {what}")
            v = cond()
            if v:
                return v
            if time.monotonic() > end:
                raise StepFailed(f"timed out waiting for {what}")
            time.sleep(0.03)

    # -- windows ------------------------------------------------------------------------------
    def windows(self, title):
        """Visible windows whose title is exactly `title`."""
        out = self.out(["xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(title)}$"])
        return [int(w) for w in out.split()]

    def wait_window(self, title, timeout=15):
        return self.poll(lambda: (self.windows(title) or [None])[0], timeout,
                         f'a window titled "{title}"')

    def wait_no_window(self, title, timeout=10):
        self.poll(lambda: not self.windows(title), timeout, f'"{title}" to close')

    def geometry(self, wid):
        """Client-area geometry on the screen: (x, y, w, h). xwininfo's absolute corner is right
        for reparented windows, where xdotool's is shifted by the frame."""
        info = self.out(["xwininfo", "-id", str(wid)]).decode()
        get = lambda key: int(re.search(key + r":\s+(-?\d+)", info).group(1))
        return (get("Absolute upper-left X"), get("Absolute upper-left Y"), get("Width"),
                get("Height"))

    def frame_geometry(self, wid):
        """Outer box (frame included) from _NET_FRAME_EXTENTS: (x, y, w, h)."""
        x, y, w, h = self.geometry(wid)
        ext = self.out(["xprop", "-id", str(wid), "_NET_FRAME_EXTENTS"]).decode()
        l = r = t = b = 0
        if "=" in ext:
            l, r, t, b = [int(s) for s in ext.split("=")[1].split(",")]
        return x - l, y - t, w + l + r, h + t + b

    def wm_state(self, wid):
        return self.out(["xprop", "-id", str(wid), "_NET_WM_STATE"]).decode()

    def wm_iconic(self, wid):
        """True when WM_STATE says Iconic (minimised), False when Normal, None when unset."""
        out = self.out(["xprop", "-id", str(wid), "WM_STATE"]).decode()
        if "Iconic" in out:
            return True
        return False if "Normal" in out else None

    def active_window(self):
        out = self.out(["xprop", "-root", "_NET_ACTIVE_WINDOW"]).decode()
        m = re.search(r"window id # (0x[0-9a-f]+)", out)
        return int(m.group(1), 16) if m else 0

    def close_by_wm(self, wid):
        """Asks the window manager to close a window, as its close box does."""
        self.run_ok(["wmctrl", "-i", "-c", str(wid)])

    def grab_pointer_briefly(self):
        """Another client takes the pointer for a moment and gives it back, without moving it,
        as a window manager does for a binding of its own: the grab is on a small window of that
        client's in the screen's corner, so the program's window hears the pointer leave for the
        grab and come back at its end, at the same place (a grab on the root window, an ancestor
        of every window, is one that Qt does not pass on)."""

        class SetWindowAttributes(ctypes.Structure):
            _fields_ = [("background_pixmap", ctypes.c_ulong), ("background_pixel", ctypes.c_ulong),
                        ("border_pixmap", ctypes.c_ulong), ("border_pixel", ctypes.c_ulong),
                        ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                        ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                        ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                        ("event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                        ("override_redirect", ctypes.c_int), ("colormap", ctypes.c_ulong),
                        ("cursor", ctypes.c_ulong)]
        x11 = ctypes.CDLL("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XCreateWindow.restype = ctypes.c_ulong
        x11.XCreateWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                      ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_int,
                                      ctypes.c_uint, ctypes.c_void_p, ctypes.c_ulong,
                                      ctypes.POINTER(SetWindowAttributes)]
        x11.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XGrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_int, ctypes.c_int, ctypes.c_ulong, ctypes.c_ulong,
                                     ctypes.c_ulong]
        x11.XUngrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        # XWayland asks for the session's authority, which libX11 reads from the environment.
        if "XAUTHORITY" in self.env:
            os.environ["XAUTHORITY"] = self.env["XAUTHORITY"]
        display = x11.XOpenDisplay(self.env["DISPLAY"].encode())
        if not display:
            raise StepFailed(f"cannot open {self.env['DISPLAY']} to grab the pointer")
        try:
            input_only, cw_override_redirect = 2, 1 << 9
            attributes = SetWindowAttributes(override_redirect=1)
            corner = x11.XCreateWindow(display, x11.XDefaultRootWindow(display), 0, 0, 1, 1, 0, 0,
                                       input_only, None, cw_override_redirect,
                                       ctypes.byref(attributes))
            x11.XMapWindow(display, corner)
            x11.XSync(display, 0)
            button_press_mask, grab_mode_async, grab_success = 1 << 2, 1, 0
            status = x11.XGrabPointer(display, corner, 0, button_press_mask, grab_mode_async,
                                      grab_mode_async, 0, 0, 0)
            if status != grab_success:
                raise StepFailed(f"the pointer grab was refused (status {status})")
            x11.XSync(display, 0)
            x11.XUngrabPointer(display, 0)
            x11.XDestroyWindow(display, corner)
            x11.XSync(display, 0)
        finally:
            x11.XCloseDisplay(display)

    # -- pixels -------------------------------------------------------------------------------
    def screenshot(self, name=None):
        path = os.path.join(self.shots_dir if name else self.tmp, (name or "now") + ".png")
        if self.wm == "wayland":
            subprocess.run(["convert", "-size", f"{WIDTH}x{HEIGHT}", "-depth", "8", "rgb:-", path],
                           input=self.snapshot().data, check=True, capture_output=True)
            return path
        subprocess.run(["import", "-window", "root", path], env=self.env, check=True,
                       capture_output=True)
        return path

    def snapshot(self):
        """The whole screen as an RGB byte string (one read, many pixel looks)."""
        if self.wm == "wayland":
            if not getattr(self, "cast", None):
                self.cast = ScreenCast(self)
            return Screen(self.cast.frame())
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"],
                              env=self.env, check=True, capture_output=True).stdout
        return Screen(data)


class ScreenCast:
    """The Wayland session's screen through Mutter's ScreenCast D-Bus interface: a PipeWire
    stream of the virtual monitor, without the pointer, read by GStreamer as raw RGB frames. The
    cast lives as long as its D-Bus connection, so the session keeps one open."""

    FRAME = WIDTH * HEIGHT * 3

    def __init__(self, session):
        from gi.repository import Gio, GLib
        self.session = session
        self.procs = []
        env = dict(session.env)
        env["DBUS_SESSION_BUS_ADDRESS"] = session.session_bus
        # PipeWire and its session manager on the session's bus and runtime folder.
        for command in (["pipewire"], ["wireplumber"]):
            log = open(os.path.join(session.tmp, command[0] + ".log"), "ab")
            p = subprocess.Popen(command, env=env, stdout=log, stderr=subprocess.STDOUT,
                                 start_new_session=True)
            self.procs.append(p)
            session.groups.append(p.pid)
        session.poll(lambda: os.path.exists(os.path.join(env["XDG_RUNTIME_DIR"], "pipewire-0")),
                     20, "PipeWire's socket")
        self.bus = Gio.DBusConnection.new_for_address_sync(
            session.session_bus, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
            Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

        def call(path, interface, method, args, reply):
            return self.bus.call_sync("org.gnome.Mutter.ScreenCast", path, interface, method,
                                      args, GLib.VariantType(reply) if reply else None,
                                      Gio.DBusCallFlags.NONE, 10000, None)
        (cast_path,) = call("/org/gnome/Mutter/ScreenCast", "org.gnome.Mutter.ScreenCast",
                            "CreateSession", GLib.Variant("(a{sv})", ({},)), "(o)").unpack()
        node = []

        def added(_conn, _sender, _path, _iface, _signal, params):
            node.append(params.unpack()[0])
        # cursor-mode 0: the pointer is left out, so that pixels under it can be compared.
        (stream_path,) = call(cast_path, "org.gnome.Mutter.ScreenCast.Session", "RecordMonitor",
                              GLib.Variant("(sa{sv})", ("", {"cursor-mode": GLib.Variant("u", 0)})),
                              "(o)").unpack()
        self.bus.signal_subscribe("org.gnome.Mutter.ScreenCast",
                                  "org.gnome.Mutter.ScreenCast.Stream", "PipeWireStreamAdded",
                                  stream_path, None, Gio.DBusSignalFlags.NONE, added)
        call(cast_path, "org.gnome.Mutter.ScreenCast.Session", "Start", None, None)
        context = GLib.MainContext.default()
        end = time.monotonic() + 20
        while not node:
            context.iteration(False)
            if time.monotonic() > end:
                raise StepFailed("Mutter's screen cast gave no PipeWire stream")
            time.sleep(0.01)
        self.gst = subprocess.Popen(
            ["gst-launch-1.0", "-q", "pipewiresrc", f"path={node[0]}", "always-copy=true", "!", "videoconvert", "!",
             f"video/x-raw,format=RGB,width={WIDTH},height={HEIGHT}", "!", "fdsink", "fd=1"],
            env=env, stdout=subprocess.PIPE,
            stderr=open(os.path.join(session.tmp, "gst.log"), "ab"), start_new_session=True)
        self.procs.append(self.gst)
        session.groups.append(self.gst.pid)
        self.lock = threading.Condition()
        self.latest = None
        self.stamp = 0.0
        threading.Thread(target=self.read, daemon=True).start()
        # The first frame comes once PipeWire, its session manager and the compositor have
        # linked the stream, which on a loaded machine takes a while.
        with self.lock:
            if not self.lock.wait_for(lambda: self.latest is not None, 30):
                raise StepFailed("the screen cast sent no first frame in 30 s")

    def read(self):
        out = self.gst.stdout
        while True:
            data = out.read(self.FRAME)
            if not data or len(data) < self.FRAME:
                return
            with self.lock:
                self.latest = data
                self.stamp = time.monotonic()
                self.lock.notify_all()

    # A frame reaches us some tenths of a second after the screen changed; the compositor sends
    # frames only while the screen changes.
    LAG = 0.25
    QUIET = 0.4

    def frame(self):
        """The screen as it is now: a frame that left the compositor after this call began, or,
        when the screen is still, the last frame."""
        asked = time.monotonic()
        with self.lock:
            while True:
                now = time.monotonic()
                if self.stamp > asked + self.LAG or now - max(self.stamp, asked) >= self.QUIET:
                    return self.latest
                self.lock.wait(0.05)

    def close(self):
        for p in self.procs:
            if p.poll() is None:
                p.terminate()


class Screen:
    def __init__(self, data):
        self.data = data

    def pixel(self, x, y):
        i = (y * WIDTH + x) * 3
        return tuple(self.data[i:i + 3])

    def region(self, x, y, w, h):
        return b"".join(self.data[((y + r) * WIDTH + x) * 3:((y + r) * WIDTH + x + w) * 3]
                        for r in range(h))

    def count(self, x, y, w, h, pred):
        return sum(1 for r in range(h) for c in range(w) if pred(self.pixel(x + c, y + r)))
