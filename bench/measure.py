#!/usr/bin/env python3
"""Measures the real game on its title screen against the floor of this
platform (an empty SDL2 window on the same OpenGL driver that only clears and
presents at 60 frames a second), and in play against the game drawing every
call of every frame (bench/direct_drawing.cpp), all under the same Xvfb, runs
interleaved:

- time from start to the first presented frame;
- peak resident memory (VmHWM) after the title has run a while, with the music
  playing into SDL's disk audio driver, and again after play;
- CPU time (user + system, all threads) per second of the frame loop, on the
  title and in play, reached from the menu's "START GAME";
- frame pacing in play from the frame log: frames a second and the 95th
  percentile of the intervals between presented frames.

Usage: measure.py <game binary> <floor binary> <direct-drawing binary> [runs].
Run by bench/measure.sh.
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
# In play, against the game drawing every call: CPU at most this share of it.
PLAY_CPU_TARGET = 0.6
PLAY_FPS = 60
PLAY_P95_MS = 18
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
            since = time.time()
            time.sleep(CPU_SECONDS)
            result["CPU in play"] = ((cpu_seconds(pid) - cpu_before)
                                     / (time.monotonic() - wall_before))
            result.update(pacing([t for t in game.frame_times() if t >= since]))
            result["peak RSS in play"] = peak_rss_mib(pid)
            if not game.running():
                raise harness.HarnessError("%s ended in play: %s" % (binary, game.stderr().strip()))
        return result


def pacing(times):
    """Frames a second and the 95th-percentile interval (s) of presented frames."""
    if len(times) < 20:
        raise harness.HarnessError("only %d frames presented in play" % len(times))
    intervals = sorted(b - a for a, b in zip(times, times[1:]))
    return {"fps": len(intervals) / (times[-1] - times[0]),
            "p95 interval": intervals[int(0.95 * (len(intervals) - 1))]}


def main():
    game_binary, floor_binary, direct_binary = sys.argv[1], sys.argv[2], sys.argv[3]
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 3
    results = {"game": [], "floor": [], "direct": []}
    with harness.Display(1024, 768) as display:
        # One run of each first, not counted: it fills the file and shader caches.
        measure(floor_binary, display, False)
        measure(game_binary, display, True)
        measure(direct_binary, display, True)
        for _ in range(runs):
            results["floor"].append(measure(floor_binary, display, False))
            results["game"].append(measure(game_binary, display, True))
            results["direct"].append(measure(direct_binary, display, True))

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
    for name in ("game", "floor"):
        print("%-5s runs: %s" % (name, ", ".join(
            "%.0f ms %.1f MiB %.1f%%" % (r["first frame"] * 1000, r["peak RSS"], r["CPU"] * 100)
            for r in results[name])))

    print()
    print("In play, against the game drawing every call of every frame:")
    print("%-16s %10s %10s %7s %s" % ("", "game", "direct", "ratio", "target"))
    game_cpu, direct_cpu = median("game", "CPU in play"), median("direct", "CPU in play")
    ratio = game_cpu / direct_cpu
    if ratio > PLAY_CPU_TARGET:
        missed.append("CPU in play")
    print("%-16s %8.1f %% %8.1f %% %6.2fx %4.1fx %s" % (
        "CPU in play", game_cpu * 100, direct_cpu * 100, ratio, PLAY_CPU_TARGET,
        "ok" if ratio <= PLAY_CPU_TARGET else "MISSED"))
    fps = median("game", "fps")
    if round(fps) != PLAY_FPS:
        missed.append("frames a second")
    print("%-16s %10.1f %10.1f %7s %4d   %s" % ("frames a second", fps, median("direct", "fps"),
                                               "", PLAY_FPS, "ok" if round(fps) == PLAY_FPS
                                               else "MISSED"))
    p95 = median("game", "p95 interval") * 1000
    if p95 > PLAY_P95_MS:
        missed.append("p95 interval")
    print("%-16s %7.1f ms %7.1f ms %7s <=%2d ms %s" % (
        "p95 interval", p95, median("direct", "p95 interval") * 1000, "", PLAY_P95_MS,
        "ok" if p95 <= PLAY_P95_MS else "MISSED"))
    print("%-16s %6.1f MiB %6.1f MiB  (%+.1f MiB: the kept render target)" % (
        "peak RSS", median("game", "peak RSS in play"), median("direct", "peak RSS in play"),
        median("game", "peak RSS in play") - median("direct", "peak RSS in play")))
    for name in ("game", "direct"):
        print("%-6s runs: %s" % (name, ", ".join(
            "%.1f%% %.1f fps %.1f ms %.1f MiB" % (r["CPU in play"] * 100, r["fps"],
                                                   r["p95 interval"] * 1000, r["peak RSS in play"])
            for r in results[name])))
    print("all targets met" if not missed else "targets missed: " + ", ".join(missed))
    return 0


if __name__ == "__main__":
    sys.exit(main())
