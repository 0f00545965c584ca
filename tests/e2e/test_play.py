#!/usr/bin/env python3
"""The real game under Xvfb: from the title through the menu into a game, the
piece in hand is moved, turned and placed in the top-left corner of the board,
and a screenshot shows it there, in one of the seven block colours, with the
shape of one of the game's pentominoes as it is written (one clockwise turn
from the starting rotation).

Usage: test_play.py <path to the game binary>. Exit status 0 when it passes.
Set QUORVEL_E2E_SHOTS to a folder to keep the screenshots.
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import screens  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(REPO, "Quorvel.data")
SCREEN = (1280, 1024)
CELL = 76
BLOCK_FILES = ["red.png", "blue.png", "cyan.png", "green.png", "purple.png", "white.png",
               "yellow.png"]  # colours 1 to 7
# The patterns of the 18 shapes, three rows of five.
SHAPES = ["111110000000000", "100001110001000", "010001110010000", "111100001000000",
          "000101111000000", "111000110000000", "011001110000000", "111000011000000",
          "001101110000000", "100001110010000", "110000100011000", "111000010000100",
          "110000110000100", "010001110001000", "111100010000000", "001001111000000",
          "100001110000100", "001001110010000"]
# Board cells compared: every cell a shape anchored at (0, 0) as written can cover.
COLUMNS, ROWS = 5, 3
CLOSE = 40  # per channel, for a colour seen through the renderer's filtering


def pattern_cells(pattern):
    return {(i % 5, i // 5) for i, ch in enumerate(pattern) if ch == "1"}


def block_colour(path):
    """The colour at the middle of a block image."""
    out = subprocess.run(["convert", path, "-crop", "1x1+%d+%d" % (CELL // 2, CELL // 2),
                          "-depth", "8", "rgb:-"], stdout=subprocess.PIPE, check=True).stdout
    return tuple(out[:3])


def near(a, b, tolerance=CLOSE):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def cell_colour(shot, origin, column, row):
    x, y = origin
    return shot.pixel(x + column * CELL + 3 + CELL // 2, y + row * CELL + 3 + CELL // 2)


def press(game, *keys):
    game.key(*keys, delay_ms=40)
    time.sleep(0.2)


def run(binary, failures, facts):
    block_colours = [block_colour(os.path.join(ASSETS, name)) for name in BLOCK_FILES]
    with harness.Display(*SCREEN) as display:
        with harness.Game(binary, display) as game:
            game.wait_for_window(30)
            x, y, _, _ = game.window_geometry()
            nav = screens.Navigator(game, display)
            nav.expect(nav.title, screens.TITLE, "start-up", timeout=30)
            press(game, "a")        # the title leaves on a typed key
            nav.expect(nav.menu_item, "START GAME", "the menu at start-up")
            nav.step("space", nav.play, screens.PLAY, "the menu")
            if nav.missed:
                facts.append("%d presses unseen by the game, made again" % nav.missed)
            # Park the piece under the cursor in the bottom-right corner, away
            # from the cells that are compared.
            press(game, *(["Down"] * 12 + ["Right"] * 12))
            before = display.screenshot()
            # One clockwise turn shows the pattern as written; then into the
            # top-left corner, place it, and park the next piece again.
            press(game, "x", *(["Up"] * 12 + ["Left"] * 12))
            press(game, "space")
            press(game, *(["Down"] * 12 + ["Right"] * 12))
            time.sleep(0.3)
            after = display.screenshot()
            if not game.running():
                failures.append("the game ended (%s): %s" % (game.process.returncode,
                                                             game.stderr().strip()))
                return
            shots = os.environ.get("QUORVEL_E2E_SHOTS")
            if shots:
                os.makedirs(shots, exist_ok=True)
                before.save(os.path.join(shots, "play_before.png"))
                after.save(os.path.join(shots, "play_after.png"))

    changed = {}
    for column in range(COLUMNS):
        for row in range(ROWS):
            old = cell_colour(before, (x, y), column, row)
            new = cell_colour(after, (x, y), column, row)
            if not near(old, new, 24):
                changed[(column, row)] = new
    cells = set(changed)
    facts.append("changed cells %s" % sorted(cells))
    if cells not in [pattern_cells(p) for p in SHAPES]:
        failures.append("the placed cells %s are not a shape as written at the top left"
                        % sorted(cells))
        return
    colours = set(changed.values())
    first = next(iter(colours))
    if not all(near(c, first, 24) for c in colours):
        failures.append("the placed cells differ in colour: %s" % sorted(colours))
    matches = [i + 1 for i, c in enumerate(block_colours) if near(first, c)]
    if not matches:
        failures.append("the placed colour %s is none of the block colours %s"
                        % (first, block_colours))
    else:
        facts.append("colour %s, block colour %s" % (first, matches))


def main():
    if len(sys.argv) != 2:
        print("usage: test_play.py <game binary>")
        return 2
    failures, facts = [], []
    try:
        run(sys.argv[1], failures, facts)
    except harness.HarnessError as error:
        failures.append(str(error))
    if failures:
        print("test_play: FAILED: " + "; ".join(failures) + " (" + "; ".join(facts) + ")")
        return 1
    print("test_play: passed (" + "; ".join(facts) + ")")
    return 0


if __name__ == "__main__":
    sys.exit(main())
