#!/usr/bin/env bash
# Measures the real game against the floor of this platform under Xvfb: time
# to the first frame, peak resident memory with the music playing, and CPU per
# second of the title's frame loop, with the ratios to the floor; then CPU,
# frame pacing and peak memory in play against the game drawing every call.
# Usage: bench/measure.sh [game binary (default build/quorvel)] [runs (default 3)]
#                         [direct-drawing binary (default build/quorvel_direct)]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
binary="${1:-$root/build/quorvel}"
runs="${2:-3}"
direct="${3:-$root/build/quorvel_direct}"
for program in "$binary" "$direct"; do
  if [ ! -x "$program" ]; then
    echo "no binary at $program (build it first: scripts/build)" >&2
    exit 1
  fi
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The floor is built here, with the same SDL2 and flags as the game.
c++ -std=c++20 -O2 "$root/bench/empty_window.cpp" $(pkg-config --cflags --libs sdl2) \
  -o "$work/empty_window"
python3 "$root/bench/measure.py" "$binary" "$work/empty_window" "$direct" "$runs"
