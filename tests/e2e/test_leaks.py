#!/usr/bin/env python3
"""The game built with AddressSanitizer and LeakSanitizer, under Xvfb, through
a whole session: the title, every menu-side screen, the options screen with
its volume bars and its graphics restart (the window is opened again), a game
with moves, turns and placements, Esc back to the title, and "QUIT". The
program must end with status 0 and no sanitizer report: every leak it owns
shows. A library under it can keep allocations of its own to the end;
lsan.supp beside this file suppresses those by library, never by the game's
own functions.

The window layer unloads the GL driver when it quits, before the leak check
runs at exit: the driver's globals are gone, so blocks they held read as
leaks of an unknown library. The game therefore runs with a preloaded
dlclose that keeps every library loaded to the end (built here with cc).

Usage: test_leaks.py <path to the sanitized game binary>. Exit status 0 when
it passes. With QUORVEL_LEAK_REPORT set to a file, the sanitizer's output is
copied there.
"""

import os
import re
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import screens  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SUPPRESSIONS = os.path.join(HERE, "lsan.supp")
SETTLE = 0.4   # the repeat delay runs out, and a sanitized frame is slow

# The frame-pointer stacks: the slow unwinder (fast_unwind_on_malloc=0)
# deadlocks in libgcc's unwinder when a GL driver thread starts.
SANITIZER_ENV = {
    "ASAN_OPTIONS": "detect_leaks=1:malloc_context_size=30",
    "LSAN_OPTIONS": "suppressions=%s:print_suppressions=1" % SUPPRESSIONS,
    "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1",
}
REPORT = re.compile(r"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|"
                    r"SUMMARY: (Address|Undefined|Leak)")
KEEP_LOADED = "int dlclose(void *handle) { (void)handle; return 0; }\n"


def preload(binary, folder):
    """LD_PRELOAD for the game: the dlclose that keeps libraries loaded, after
    a shared AddressSanitizer runtime (which demands to come first)."""
    with open(binary, "rb") as f:
        if b"__asan_init" not in f.read():
            raise harness.HarnessError("%s is not built with AddressSanitizer" % binary)
    source, shim = os.path.join(folder, "keep_loaded.c"), os.path.join(folder, "keep_loaded.so")
    with open(source, "w") as f:
        f.write(KEEP_LOADED)
    subprocess.run([os.environ.get("CC", "cc"), "-shared", "-fPIC", "-O1", "-o", shim, source],
                   check=True)
    linked = subprocess.run(["ldd", binary], stdout=subprocess.PIPE, text=True).stdout
    runtime = re.search(r"^\s*libasan\.so\S*\s+=>\s+(\S+)", linked, re.MULTILINE)
    return (runtime.group(1) + " " + shim) if runtime else shim


class Session:
    def __init__(self, game, display):
        self.game = game
        self.nav = screens.Navigator(game, display, SETTLE)

    def tap(self, *names):
        """Typed characters and the play keys' counted presses."""
        self.game.key(*names, delay_ms=80)
        time.sleep(SETTLE)

    def in_menu(self, item, where):
        self.nav.expect(self.nav.menu_item, item, where)

    def open_item(self, key, items, read=None, expected=screens.OFF_MENU):
        """Steps the menu highlight through `items`, checking each, and opens
        the last with Space, checking that read(screenshot) gives `expected`."""
        for item in items:
            self.nav.step(key, self.nav.menu_item, item, "menu")
        self.nav.step("space", read or self.nav.off_menu, expected, "the menu")

    def options_step(self, key, read, expected, what, timeout=5):
        self.nav.step(key, read, expected, "options, " + what, timeout)

    def top_brightness(self, display):
        """Mean brightness of the window's top 150 rows: the bright title
        picture behind the menu, the dark board in play."""
        shot = display.screenshot()
        x0, y0, width, _ = self.game.window_geometry()
        values = [sum(shot.pixel(x0 + x, y0 + y)) / 765
                  for y in range(0, 150, 4) for x in range(0, width, 4)]
        return sum(values) / len(values)


def run(binary, failures, facts):
    with tempfile.TemporaryDirectory(prefix="quorvel-leaks-") as folder:
        env = dict(SANITIZER_ENV, LD_PRELOAD=preload(binary, folder))
        play_session(binary, env, failures, facts)


def play_session(binary, env, failures, facts):
    with harness.Display() as display:
        with harness.Game(binary, display, env=env) as game:
            game.wait_for_window(90)
            session = Session(game, display)
            session.nav.expect(session.nav.title, screens.TITLE, "start-up", timeout=60)

            session.tap("a")                     # title -> menu
            session.in_menu("START GAME", "the menu at start-up")
            menu_top = session.top_brightness(display)
            for item in ("HI SCORES", "HOW TO PLAY", "CREDITS"):
                session.open_item("Down", [item])
                time.sleep(0.5)
                session.tap("b")                 # back to the menu
                session.in_menu(item, "the menu after " + item)
            nav = session.nav
            session.open_item("Down", ["OPTIONS"], nav.options_entry, "effects")
            # The effects a step down, with its sample: the end of the bar goes dark.
            effects_end = (nav.origin[0] + 343 + 380, nav.origin[1] + 384)
            session.options_step("Left", lambda shot: shot.pixel(*effects_end) != (0, 255, 0),
                                 True, "the effects bar")
            session.options_step("Down", nav.options_entry, "music", "entries")

            def volume_lines(_):
                return game.stdout().count("Changing volume to:")

            session.options_step("Left", volume_lines, 1, "lines of music steps")
            session.options_step("Right", volume_lines, 2, "lines of music steps")
            session.options_step("Down", nav.options_entry, "back", "entries")  # the restart entry
            # The window is opened again, on the title.
            session.options_step("space", nav.title, screens.TITLE, "the restart", timeout=60)
            game.wait_for_window(60)
            if game.stdout().count("SetDesignScale information") != 2:
                raise harness.HarnessError("options: Space on the restart entry started no graphics")

            session.tap("a")                     # title -> menu, still on "OPTIONS"
            session.in_menu("OPTIONS", "the menu after the restart")
            session.open_item("Up", ["CREDITS", "HOW TO PLAY", "HI SCORES", "START GAME"],
                              nav.play, screens.PLAY)
            session.tap("Right", "Right", "Down", "x", "space")
            session.tap("Down", "Down", "Down", "z", "space")
            session.tap("v", "Left", "x", "x", "space", "r")
            time.sleep(1.0)
            play_top = session.top_brightness(display)
            facts.append("top of the window %.2f in the menu, %.2f in play" % (menu_top, play_top))
            if not play_top < 0.75 * menu_top:
                failures.append("the session did not reach the play screen")
            # Esc: play -> title, the game dropped; the title takes the
            # character Esc typed in its first frame and opens the menu,
            # still on "START GAME".
            session.nav.leave_play("the menu after play")
            session.nav.step("Up", session.nav.menu_item, "QUIT", "menu")  # wraps round
            game.key_down("space")               # the program ends while it is down

            status = game.wait_exit(timeout=120)
            stderr = game.stderr()
            if nav.missed:
                facts.append("%d presses unseen by the game, made again" % nav.missed)
            # The graphics restart starts the design scale again; the options
            # file holds the effects a step down and the music as it was.
            starts = game.stdout().count("SetDesignScale information")
            if starts != 2:
                failures.append("%d graphics starts, not 2" % starts)
            try:
                with open(os.path.join(game.folder, "Options.dat"), "rb") as f:
                    effects, music, _ = struct.unpack("<ffi", f.read(12))
                facts.append("volumes %.2f, %.2f" % (effects, music))
                if abs(effects - 0.9) > 1e-6 or music != 1.0:
                    failures.append("Options.dat holds volumes %r, %r" % (effects, music))
            except (OSError, struct.error) as error:
                failures.append("Options.dat: %s" % error)
            report_file = os.environ.get("QUORVEL_LEAK_REPORT")
            if report_file:
                with open(report_file, "w") as f:
                    f.write(stderr)
            if status is None:
                failures.append("the game did not end after \"QUIT\"")
                return
            facts.append("exit status %d" % status)
            suppressed = re.findall(r"^\s*(\d+)\s+(\d+)\s+(\S+)$", stderr, re.MULTILINE)
            if suppressed:
                facts.append("suppressed: " + ", ".join("%s (%s bytes)" % (name, size)
                                                        for _, size, name in suppressed))
            if REPORT.search(stderr):
                failures.append("sanitizer report:\n" + stderr.strip())
            elif status != 0:
                failures.append("exit status %d: %s" % (status, stderr.strip()))


def main():
    if len(sys.argv) != 2:
        print("usage: test_leaks.py <sanitized game binary>")
        return 2
    failures, facts = [], []
    try:
        run(sys.argv[1], failures, facts)
    except (harness.HarnessError, subprocess.CalledProcessError) as error:
        failures.append(str(error))
    if failures:
        print("test_leaks: FAILED: " + "; ".join(failures) + " (" + "; ".join(facts) + ")")
        return 1
    print("test_leaks: passed (" + "; ".join(facts) + ")")
    return 0


if __name__ == "__main__":
    sys.exit(main())
