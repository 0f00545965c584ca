#!/usr/bin/env python3
"""Runs a test binary of the sdl backend on an Xvfb of its own (Mesa's
software OpenGL), with SDL's silent audio driver, and exits with its status.

Usage: run_on_display.py <test binary> [arguments...]
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import harness  # noqa: E402


def main():
    with harness.Display(1280, 1024) as display:
        env = dict(os.environ, DISPLAY=display.name, SDL_AUDIODRIVER="dummy")
        env.pop("WAYLAND_DISPLAY", None)
        return subprocess.run(sys.argv[1:], env=env).returncode


if __name__ == "__main__":
    sys.exit(main())
