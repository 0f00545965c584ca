#!/usr/bin/env python3
"""The game built with AddressSanitizer and LeakSanitizer, under Xvfb, through
a whole session: the title, every menu-side screen, the options screen with
its volume bars and its graphics restart (the window is opened again), a game
with moves, turns and placements, Esc back to the title, and "QUIT". The
program must end with status 0 and no sanitizer report: every leak it owns
shows. The libraries under it (the GL driver, X11 and xcb, D-Bus, fontconfig)
keep a few allocations of their own to the end; lsan.supp beside this file
suppresses those by library, never by the game's own functions.

Usage: test_leaks.py <path to the sanitized game binary>. Exit status 0 when
it passes. With QUORVEL_LEAK_REPORT set to a file, the sanitizer's output is
copied there.
"""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SUPPRESSIONS = os.path.join(HERE, "lsan.supp")
HOLD = 0.04    # a held key: with xdotool's own time a few frames, under the 7-frame repeat
SETTLE = 0.4   # the repeat delay runs out, and a sanitized frame is slow

# Full stacks (the libraries below have no frame pointers), so that the
# suppressions find the library an allocation came from.
SANITIZER_ENV = {
    "ASAN_OPTIONS": "detect_leaks=1:malloc_context_size=30",
    "LSAN_OPTIONS": "suppressions=%s:print_suppressions=1" % SUPPRESSIONS,
    "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1",
}
REPORT = re.compile(r"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|"
                    r"SUMMARY: (Address|Undefined|Leak)")


class Session:
    def __init__(self, game):
        self.game = game

    def hold(self, name, seconds=HOLD):
        """The menu, the options screen and Esc read held keys."""
        self.game.key_down(name)
        time.sleep(seconds)
        self.game.key_up(name)
        time.sleep(SETTLE)

    def tap(self, *names):
        """Typed characters and the play keys' counted presses."""
        self.game.key(*names, delay_ms=80)
        time.sleep(SETTLE)

    def open_item(self, moves, key):
        for _ in range(moves):
            self.hold(key)
        self.hold("space")


def run(binary, failures, facts):
    with harness.Display() as display:
        with harness.Game(binary, display, env=SANITIZER_ENV) as game:
            session = Session(game)
            game.wait_for_window(90)
            time.sleep(1.5)

            session.tap("a")                     # title -> menu, "START GAME"
            for _ in range(3):                   # "HI SCORES", "HOW TO PLAY", "CREDITS"
                session.open_item(1, "Down")
                time.sleep(0.5)
                session.tap("b")                 # back to the menu
            session.open_item(1, "Down")         # "OPTIONS"
            session.hold("Left")                 # effects down a step, with its sample
            session.hold("Down")
            session.hold("Left")                 # music down a step
            session.hold("Right")
            session.hold("Down")                 # the restart entry
            session.hold("space")                # the window is opened again
            time.sleep(1.5)
            game.wait_for_window(60)
            time.sleep(1.0)

            session.tap("a")                     # title -> menu, still on "OPTIONS"
            session.open_item(4, "Up")           # "START GAME"
            time.sleep(0.5)
            session.tap("Right", "Right", "Down", "x", "space")
            session.tap("Down", "Down", "Down", "z", "space")
            session.tap("v", "Left", "x", "x", "space", "r")
            time.sleep(1.0)
            # Esc: play -> title, the game dropped; the title then takes a
            # character the play keys typed and opens the menu, still on
            # "START GAME" (a further key only leaves a title still showing).
            session.hold("Escape")
            session.tap("a")
            session.hold("Up")                   # wraps to "QUIT"
            game.key_down("space")               # the program ends while it is down

            status = game.wait_exit(timeout=120)
            stderr = game.stderr()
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
    except harness.HarnessError as error:
        failures.append(str(error))
    if failures:
        print("test_leaks: FAILED: " + "; ".join(failures) + " (" + "; ".join(facts) + ")")
        return 1
    print("test_leaks: passed (" + "; ".join(facts) + ")")
    return 0


if __name__ == "__main__":
    sys.exit(main())
