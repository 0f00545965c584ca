"""End-to-end harness: the real game binary under an X server of its own.

Standard library only; uses Xvfb, xdotool, xwininfo and ImageMagick's import.

    import harness

    with harness.Display() as display:                  # own Xvfb on a free display
        with harness.Game(binary, display) as game:     # binary copied alone into a temp folder
            game.wait_for_window()                      # the window named "Quorvel"
            game.key("Right", "space")                  # xdotool key names, to the game's window
            shot = display.screenshot()                 # shot.pixel(x, y) -> (r, g, b)
            status = game.wait_exit(timeout=10)         # the exit status (or None on time-out)
            print(game.stdout(), game.stderr())

Display(width=1280, height=1024, depth=24)
    .name                    the DISPLAY value, e.g. ":3"
    .screenshot()            Screenshot of the whole screen
Screenshot
    .width, .height, .pixel(x, y) -> (r, g, b), .save(path) (PNG)
Game(binary, display, env=None, audio="dummy", frame_log=False, args=(), prepare=None, user=None)
    display None: the game runs with no DISPLAY at all.
    env: extra environment variables (a value of None removes one).
    audio: "dummy" (SDL_AUDIODRIVER=dummy), "disk" (SDL records the mix into
        .audio_file, 44100 Hz stereo 32-bit float), or None (left as it is).
    frame_log: when true the game logs each presented frame (QUORVEL_FRAME_LOG).
    prepare: called with the game's folder before the game starts, to lay out files.
    user: (uid, gid) to run the game as, with no further groups (needs root); the
        temporary folders are opened up so that user reaches them.
    .folder                  the game's folder: only the binary, and what it writes there
    .wait_for_window(timeout=30) -> the window id
    .window_geometry() -> (x, y, width, height)
    .press(name, hold_ms=40)  holds a key, for the screens that read held keys
    .key(*names), .key_down(name), .type_text(text)
                             each one xdotool call, the window focused first
    .request_close()         asks the window to close, as its close button would
    .running(), .wait_exit(timeout) -> status or None, .stop() (SIGTERM, then SIGKILL)
    .stdout(), .stderr()     everything written so far
    .frame_times()           the presented frames' times, in seconds
    .audio_samples()         the disk recording so far, as an array of floats (L, R, L, R, ...)
Everything started is stopped and every temporary folder removed on leaving the with block.
"""

import array
import ctypes
import ctypes.util
import os
import shutil
import signal
import subprocess
import tempfile
import time

WINDOW_NAME = "Quorvel"
HOLD_MS = 40  # a held key: over two frames of 16.7 ms, far inside the 7-frame repeat


class HarnessError(Exception):
    pass


def _run(command, display=None, timeout=20, check=True):
    env = dict(os.environ)
    if display is not None:
        env["DISPLAY"] = display
    result = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            timeout=timeout)
    if check and result.returncode != 0:
        raise HarnessError("%s failed (%d): %s" % (" ".join(command), result.returncode,
                                                   result.stderr.decode(errors="replace")))
    return result.stdout


class Screenshot:
    """RGB pixels of a screen, rows top to bottom."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        offset = (y * self.width + x) * 3
        return tuple(self.rgb[offset:offset + 3])

    def save(self, path):
        header = b"P6\n%d %d\n255\n" % (self.width, self.height)
        subprocess.run(["convert", "ppm:-", path], input=header + bytes(self.rgb), check=True)

    @staticmethod
    def from_ppm(data):
        # P6: magic, width, height, maximum, then one whitespace byte and the pixels.
        fields, position = [], 0
        while len(fields) < 4:
            while data[position:position + 1].isspace():
                position += 1
            if data[position:position + 1] == b"#":
                position = data.index(b"\n", position)
                continue
            end = position
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[position:end])
            position = end
        if fields[0] != b"P6" or int(fields[3]) != 255:
            raise HarnessError("unexpected screenshot format")
        width, height = int(fields[1]), int(fields[2])
        return Screenshot(width, height, data[position + 1:position + 1 + width * height * 3])


class Display:
    """An Xvfb server with GLX on a display number it picks itself."""

    def __init__(self, width=1280, height=1024, depth=24):
        self.size = (width, height, depth)
        self.name = None
        self._server = None

    def __enter__(self):
        width, height, depth = self.size
        read_end, write_end = os.pipe()
        try:
            self._server = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                 "%dx%dx%d" % (width, height, depth), "+extension", "GLX", "-nolisten", "tcp",
                 "-noreset"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        finally:
            os.close(write_end)
        number = b""
        deadline = time.monotonic() + 20
        with os.fdopen(read_end, "rb", buffering=0) as pipe:
            while not number.endswith(b"\n") and time.monotonic() < deadline:
                chunk = pipe.read(16)
                if not chunk:
                    break
                number += chunk
        if not number.strip().isdigit():
            self.__exit__(None, None, None)
            raise HarnessError("Xvfb did not start")
        self.name = ":" + number.strip().decode()
        return self

    def __exit__(self, *exc):
        if self._server is not None:
            _stop_process(self._server)
            self._server = None

    def screenshot(self):
        return Screenshot.from_ppm(_run(["import", "-window", "root", "-depth", "8", "ppm:-"], self.name))


def _stop_process(process, grace=5):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(grace)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def _send_close_request(display_name, window):
    """Sends the window the WM_DELETE_WINDOW message that a window manager
    sends for its close button (there is no window manager here)."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class XEvent(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    connection = x11.XOpenDisplay(display_name.encode())
    if not connection:
        raise HarnessError("cannot open display " + display_name)
    try:
        event = XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window
        event.xclient.message_type = x11.XInternAtom(connection, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = x11.XInternAtom(connection, b"WM_DELETE_WINDOW", 0)
        x11.XSendEvent(connection, window, 0, 0, ctypes.byref(event))
        x11.XFlush(connection)
    finally:
        x11.XCloseDisplay(connection)


class Game:
    """The real binary, copied alone into a temporary folder and run there."""

    def __init__(self, binary, display, env=None, audio="dummy", frame_log=False, args=(),
                 prepare=None, user=None):
        self.binary, self.display = os.path.abspath(binary), display
        self.env, self.audio, self.args = dict(env or {}), audio, list(args)
        self.want_frame_log = frame_log
        self.prepare, self.user = prepare, user
        self.process = None

    def __enter__(self):
        self._root = tempfile.mkdtemp(prefix="quorvel-e2e-")
        # The game's own folder holds the binary and nothing else; the records
        # of the run live beside it.
        self.folder = os.path.join(self._root, "game")
        self._records = os.path.join(self._root, "records")
        os.mkdir(self.folder)
        os.mkdir(self._records)
        self.executable = os.path.join(self.folder, os.path.basename(self.binary))
        shutil.copy2(self.binary, self.executable)
        self.audio_file = os.path.join(self._records, "audio.raw")
        self.frame_log = os.path.join(self._records, "frames.log")
        self._stdout_path = os.path.join(self._records, "stdout.txt")
        self._stderr_path = os.path.join(self._records, "stderr.txt")

        env = dict(os.environ)
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("DISPLAY", None)
        if self.display is not None:
            env["DISPLAY"] = self.display.name
        if self.audio == "dummy":
            env["SDL_AUDIODRIVER"] = "dummy"
        elif self.audio == "disk":
            env["SDL_AUDIODRIVER"] = "disk"
            env["SDL_DISKAUDIOFILE"] = self.audio_file
        if self.want_frame_log:
            env["QUORVEL_FRAME_LOG"] = self.frame_log
        for name, value in self.env.items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value

        as_user = {}
        if self.user is not None:
            uid, gid = self.user
            os.chmod(self._root, 0o755)
            os.chown(self._records, uid, gid)  # for the frame log and the sound recording
            as_user = {"user": uid, "group": gid, "extra_groups": []}
        if self.prepare is not None:
            self.prepare(self.folder)

        with open(self._stdout_path, "wb") as out, open(self._stderr_path, "wb") as err:
            self.started = time.time()
            self.process = subprocess.Popen([self.executable] + self.args, cwd=self.folder,
                                            env=env, stdin=subprocess.DEVNULL, stdout=out,
                                            stderr=err, **as_user)
        return self

    def __exit__(self, *exc):
        self.stop()
        # A test may have closed the game's folder; open it again to empty it.
        os.chmod(self.folder, 0o755)
        shutil.rmtree(self._root, ignore_errors=True)

    # ---- process ----

    def running(self):
        return self.process.poll() is None

    def wait_exit(self, timeout):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        if self.process is not None:
            _stop_process(self.process)

    def stdout(self):
        with open(self._stdout_path, "rb") as f:
            return f.read().decode(errors="replace")

    def stderr(self):
        with open(self._stderr_path, "rb") as f:
            return f.read().decode(errors="replace")

    # ---- window ----

    def find_window(self):
        """The id of the visible window named "Quorvel", or None."""
        out = _run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % WINDOW_NAME],
                   self.display.name, check=False)
        ids = out.split()
        return ids[0].decode() if ids else None

    def wait_for_window(self, timeout=30):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            window = self.find_window()
            if window is not None:
                return window
            if not self.running():
                raise HarnessError("the game ended (%s) before its window showed: %s"
                                   % (self.process.returncode, self.stderr().strip()))
            time.sleep(0.1)
        raise HarnessError("no window named %r within %ss" % (WINDOW_NAME, timeout))

    def window_geometry(self):
        info = _run(["xwininfo", "-id", self.wait_for_window(5)], self.display.name).decode()
        fields = {}
        for line in info.splitlines():
            name, _, value = line.strip().partition(":")
            fields[name] = value.strip()
        return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
                int(fields["Width"]), int(fields["Height"]))

    def request_close(self):
        _send_close_request(self.display.name, int(self.wait_for_window(5)))

    # ---- keys ----

    def _xdotool(self, *commands):
        """One xdotool call: the window gets the keyboard focus (there is no
        window manager to give it), then the commands. A key's down and up in
        one call come a set time apart, however busy the machine is with
        starting processes."""
        _run(["xdotool", "windowfocus", "--sync", self.wait_for_window(5)] + list(commands),
             self.display.name)

    def press(self, name, hold_ms=HOLD_MS):
        """Holds a key down for hold_ms. The menu and the options screen read
        held keys and repeat a move every 7 frames (117 ms): a hold well
        inside that moves them once."""
        self._xdotool("keydown", "--delay", "0", name, "sleep", "%.3f" % (hold_ms / 1000),
                      "keyup", "--delay", "0", name)

    def key(self, *names, delay_ms=60):
        """Types keys one after another, each down and up: typed characters
        and the play screen's counted presses."""
        self._xdotool("key", "--delay", str(delay_ms), *names)

    def key_down(self, name):
        """A key pressed and left down, for a press that ends the program."""
        self._xdotool("keydown", name)

    def type_text(self, text, delay_ms=60):
        self._xdotool("type", "--delay", str(delay_ms), text)

    # ---- records ----

    def frame_times(self):
        try:
            with open(self.frame_log) as f:
                return [int(line) / 1e6 for line in f if line.strip()]
        except FileNotFoundError:
            return []

    def audio_samples(self):
        samples = array.array("f")
        try:
            with open(self.audio_file, "rb") as f:
                data = f.read()
        except FileNotFoundError:
            return samples
        samples.frombytes(data[:len(data) - len(data) % 4])
        return samples
