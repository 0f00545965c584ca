#!/usr/bin/env python3
"""The real game's two save files and its music, from an empty folder under
Xvfb with the sound recorded to disk: it writes the 100-byte default
"Hiscores.txt" without printing it, creates no "Options.dat", and the music
plays; with a stored table it prints the ten "name  :  score" lines, lowest
first.

Usage: test_records.py <path to the game binary>. Exit status 0 when it passes.
"""

import os
import struct
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

DEFAULT_TABLE = b"".join(b"\x05Morvu" + struct.pack("<i", 1000 * (i + 1)) for i in range(10))


def wait_until(condition, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.1)
    return condition()


def score_lines(text):
    return [line for line in text.splitlines() if "  :  " in line]


def check_empty_folder(binary, failures):
    with harness.Display() as display:
        with harness.Game(binary, display, audio="disk") as game:
            game.wait_for_window(30)
            scores = os.path.join(game.folder, "Hiscores.txt")
            if not wait_until(lambda: os.path.exists(scores), 10):
                failures.append("no Hiscores.txt written")
                return
            # Let the mixer record a couple of seconds of music.
            wait_until(lambda: len(game.audio_samples()) > 44100 * 2 * 3, 20)
            with open(scores, "rb") as f:
                stored = f.read()
            if stored != DEFAULT_TABLE:
                failures.append("default Hiscores.txt is %d bytes, not the 100-byte table" %
                                len(stored))
            if os.path.exists(os.path.join(game.folder, "Options.dat")):
                failures.append("Options.dat was created without a confirm")
            if score_lines(game.stdout()):
                failures.append("the defaults were printed: %r" % score_lines(game.stdout()))
            samples = game.audio_samples()
            loud = max((abs(s) for s in samples[-44100 * 2:]), default=0.0)
            if loud < 0.01:
                failures.append("the recorded sound is silent (peak %.4f)" % loud)
            leftovers = sorted(set(os.listdir(game.folder)) - {"quorvel", "Hiscores.txt"})
            if leftovers:
                failures.append("unexpected files in the game folder: %s" % leftovers)


def check_stored_table(binary, failures):
    names = [b"ANNA", b"", b"BO", b"CARL", b"DIDI", b"EVE", b"FINN", b"GUS", b"HAL", b"IDA"]
    scores = [-5, 0, 120, 900, 1500, 2000, 7000, 8000, 9000, 123456]
    table = b"".join(bytes([len(n)]) + n + struct.pack("<i", s) for n, s in zip(names, scores))
    with harness.Display() as display:
        with harness.Game(binary, display) as game:
            with open(os.path.join(game.folder, "Hiscores.txt"), "wb") as f:
                f.write(table)
            game.wait_for_window(30)
            wait_until(lambda: len(score_lines(game.stdout())) >= 10, 10)
            expected = ["%s  :  %d" % (n.decode(), s) for n, s in zip(names, scores)]
            if score_lines(game.stdout()) != expected:
                failures.append("printed %r, not %r" % (score_lines(game.stdout()), expected))
            with open(os.path.join(game.folder, "Hiscores.txt"), "rb") as f:
                if f.read() != table:
                    failures.append("a valid Hiscores.txt was rewritten at start-up")


def check_damaged_volumes(binary, failures):
    """A stored volume of NaN or infinity plays without noise or a crash."""
    for label, music in (("nan", float("nan")), ("inf", float("inf"))):
        with harness.Display() as display:
            with harness.Game(binary, display, audio="disk") as game:
                with open(os.path.join(game.folder, "Options.dat"), "wb") as f:
                    f.write(struct.pack("<ffi", 1.0, music, 0))
                game.wait_for_window(30)
                wait_until(lambda: len(game.audio_samples()) > 44100 * 2 * 3, 20)
                samples = game.audio_samples()[-44100 * 2:]
                if not game.running():
                    failures.append("music volume %s: the game ended" % label)
                if any(s != s for s in samples):
                    failures.append("music volume %s: NaN samples reached the device" % label)
                full_scale = sum(1 for s in samples if abs(s) >= 0.999)
                if full_scale > len(samples) // 100:
                    failures.append("music volume %s: %d full-scale samples" % (label, full_scale))


def main():
    binary = sys.argv[1]
    failures = []
    check_empty_folder(binary, failures)
    check_stored_table(binary, failures)
    check_damaged_volumes(binary, failures)
    for failure in failures:
        print("FAIL:", failure)
    print("test_records: %s" % ("failed" if failures else "passed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
