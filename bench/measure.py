#!/usr/bin/env python3
"""Measures the real game on its title screen against the floor of this
platform (an empty SDL2 window on the same OpenGL driver that only clears and
presents at 60 frames a second), both under the same Xvfb, runs interleaved:

- time from start to the first presented frame;
- peak resident memory (VmHWM) after the title has run a while, with the music
  playing into SDL's disk audio driver;
- CPU time (user + system, all threads) per second of the frame loop, on the
  title and (the game only) in play, reached from the menu's "START GAME".

Usage: measure.py <game binary> <floor binary> [runs]. Run by bench/measure.sh.
"""

import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import harness  # noqa: E402

WARM_UP_SECONDS = 2.0
CPU_SECONDS = 5.0
TARGETS = {"first frame": 1.2, "peak RSS": 1.3, "CPU": 1.5}
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime, stime


def peak_rss_mib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    raise harness.HarnessError("no VmHWM")


def measure(binary, display, check_music):
    with harness.Game(binary, display, audio="disk", frame_log=True) as game:
        deadline = time.monotonic() + 30
        while not game.frame_times():
            if not game.running() or time.monotonic() > deadline:
                raise harness.HarnessError("%s presented no frame: %s"
                                           % (binary, game.stderr().strip()))
            time.sleep(0.002)
        first_frame = game.frame_times()[0] - game.started
        time.sleep(WARM_UP_SECONDS)
        pid = game.process.pid
        cpu_before, wall_before = cpu_seconds(pid), time.monotonic()
        time.sleep(CPU_SECONDS)
        cpu = (cpu_seconds(pid) - cpu_before) / (time.monotonic() - wall_before)
        rss = peak_rss_mib(pid)
        if check_music:
            samples = game.audio_samples()
            tail = samples[-44100 * 2:]
            if not tail or max(abs(s) for s in tail) < 1e-3:
                raise harness.HarnessError("the music is not playing (disk recording silent)")
        if not game.running():
            raise harness.HarnessError("%s ended: %s" % (binary, game.stderr().strip()))
        result = {"first frame": first_frame, "peak RSS": rss, "CPU": cpu}
        if check_music:
            # Into play: a key leaves the title, Space starts the game.
            game.key("a")
            time.sleep(0.5)
            game.key("space")
            time.sleep(1.0)
            cpu_before, wall_before = cpu_seconds(pid), time.monotonic()
            time.sleep(CPU_SECONDS)
            result["CPU in play"] = ((cpu_seconds(pid) - cpu_before)
                                     / (time.monotonic() - wall_before))
            if not game.running():
                raise harness.HarnessError("%s ended in play: %s" % (binary, game.stderr().strip()))
        return result


def main():
    game_binary, floor_binary = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    results = {"game": [], "floor": []}
    with harness.Display(1024, 768) as display:
        # One run of each first, not counted: it fills the file and shader caches.
        measure(floor_binary, display, False)
        measure(game_binary, display, True)
        for _ in range(runs):
            results["floor"].append(measure(floor_binary, display, False))
            results["game"].append(measure(game_binary, display, True))

    def median(name, key):
        return statistics.median(run[key] for run in results[name])

    units = {"first frame": ("ms", 1000), "peak RSS": ("MiB", 1), "CPU": ("%", 100)}
    print("Under Xvfb (software OpenGL), the game's music into SDL's disk audio driver;")
    print("CPU in %% of one core; medians of %d runs each, interleaved." % runs)
    print("%-12s %14s %14s %7s %7s" % ("", "game", "floor", "ratio", "target"))
    missed = []
    for key, target in TARGETS.items():
        unit, factor = units[key]
        game, floor = median("game", key), median("floor", key)
        ratio = game / floor
        verdict = "ok" if ratio <= target else "MISSED"
        if ratio > target:
            missed.append(key)
        print("%-12s %10.1f %-3s %10.1f %-3s %6.2fx %5.1fx %s"
              % (key, game * factor, unit, floor * factor, unit, ratio, target, verdict))
    for name, runs_ in results.items():
        print("%-5s runs: %s" % (name, ", ".join(
            "%.0f ms %.1f MiB %.1f%%" % (r["first frame"] * 1000, r["peak RSS"], r["CPU"] * 100)
            for r in runs_)))
    print("%-12s %10.1f %-3s (no target: play redraws every frame)"
          % ("CPU in play", median("game", "CPU in play") * 100, "%"))
    print("all targets met" if not missed else "targets missed: " + ", ".join(missed))
    return 0


if __name__ == "__main__":
    sys.exit(main())
