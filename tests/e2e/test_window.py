#!/usr/bin/env python3
"""The real game, copied alone into a temporary folder, under Xvfb: it opens a
centred 1024 by 768 window titled "Quorvel", presents about 60 frames a second,
goes on when asked to close its window, and without a display it ends with a
clear message and a non-zero status.

Usage: test_window.py <path to the game binary>. Exit status 0 when it passes.
"""

import os
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

SCREEN = (1280, 1024)
SETTLE_FRAMES = 30  # start-up frames left out of the rate
MEASURED_SECONDS = 3.0


def wait_for_frames(game, count, timeout):
    deadline = time.monotonic() + timeout
    while len(game.frame_times()) < count and time.monotonic() < deadline and game.running():
        time.sleep(0.05)
    return game.frame_times()


def check_window_and_frames(binary, failures, facts):
    with harness.Display(*SCREEN) as display:
        with harness.Game(binary, display, frame_log=True) as game:
            game.wait_for_window(30)
            x, y, width, height = game.window_geometry()
            facts.append("window %dx%d at (%d,%d)" % (width, height, x, y))
            if (width, height) != (1024, 768):
                failures.append("window is %dx%d, not 1024x768" % (width, height))
            centred = ((SCREEN[0] - width) // 2, (SCREEN[1] - height) // 2)
            if (x, y) != centred:
                failures.append("window at (%d,%d), not centred at %s" % (x, y, centred))

            if len(wait_for_frames(game, SETTLE_FRAMES + 1, 30)) <= SETTLE_FRAMES:
                failures.append("fewer than %d frames presented" % (SETTLE_FRAMES + 1))
                return
            time.sleep(MEASURED_SECONDS)
            times = game.frame_times()[SETTLE_FRAMES:]
            rate = (len(times) - 1) / (times[-1] - times[0])
            gap_ms = statistics.median(b - a for a, b in zip(times, times[1:])) * 1000
            facts.append("%.1f frames/s, median gap %.1f ms" % (rate, gap_ms))
            # Paced by 16, 17, 17 ms: never faster than 60 a second (no vsync
            # holds it back), and a slow machine may only lose a few.
            if not 15.0 <= gap_ms <= 18.5:
                failures.append("median frame gap %.1f ms, not about 16.7" % gap_ms)
            if not 45.0 <= rate <= 61.0:
                failures.append("%.1f frames a second, not about 60" % rate)

            # The close button is ignored: the game goes on presenting frames.
            before = len(game.frame_times())
            game.request_close()
            time.sleep(1.0)
            if not game.running():
                failures.append("the game ended (%s) on a close request" % game.process.returncode)
            elif game.find_window() is None:
                failures.append("the window went away on a close request")
            elif len(game.frame_times()) < before + 30:
                failures.append("frames stopped after a close request")


def free_display_number():
    number = 4000
    while os.path.exists("/tmp/.X11-unix/X%d" % number) or os.path.exists("/tmp/.X%d-lock" % number):
        number += 1
    return number


def check_no_display(binary, failures, facts):
    cases = [("DISPLAY unset", {"DISPLAY": None}),
             ("DISPLAY invalid", {"DISPLAY": ":%d" % free_display_number()})]
    for name, env in cases:
        with harness.Game(binary, None, env=env) as game:
            status = game.wait_exit(60)
            message = game.stderr()
            if status is None:
                failures.append("%s: still running after 60 s" % name)
            elif status < 0:
                failures.append("%s: ended by signal %d" % (name, -status))
            elif status == 0:
                failures.append("%s: exit status 0" % name)
            elif "display" not in message.lower() or "window" not in message.lower():
                failures.append("%s: no clear message on stderr: %r" % (name, message))
            else:
                facts.append("%s: status %d" % (name, status))


def main():
    if len(sys.argv) != 2:
        print("usage: test_window.py <game binary>")
        return 2
    binary = sys.argv[1]
    failures, facts = [], []
    try:
        check_window_and_frames(binary, failures, facts)
    except harness.HarnessError as error:
        failures.append(str(error))
    check_no_display(binary, failures, facts)
    if failures:
        print("test_window: FAILED: " + "; ".join(failures) + " (" + "; ".join(facts) + ")")
        return 1
    print("test_window: passed (" + "; ".join(facts) + ")")
    return 0


if __name__ == "__main__":
    sys.exit(main())
