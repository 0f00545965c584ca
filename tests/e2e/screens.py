"""Where the game is, read from a screenshot, for end-to-end tests that move
through its screens: the highlighted menu item and the selected entry of the
options screen. Navigator takes one key at a time and checks that the game
went where the key should take it before the test acts on it, so a machine too
slow for the keys stops the test with a message that says where it went wrong.

    nav = screens.Navigator(game, display)
    nav.step("Down", nav.menu_item, "HI SCORES", "menu")   # raises harness.HarnessError
    nav.expect(nav.options_entry, "music", "options")

All points are in window pixels of the 1024 by 768 window.
"""

import time

import harness

MENU_ITEMS = ("START GAME", "HI SCORES", "HOW TO PLAY", "CREDITS", "OPTIONS", "QUIT")

# The options screen draws the selected volume's icon three times as large and
# "Back" twice as large while the restart entry or "Back" is selected (the two
# look alike). Each area: x0, y0, x1, y1, and the bright pixels (sampled every
# 2nd pixel each way) above which it is the large one.
OPTION_AREAS = {"effects": ((200, 330, 345, 440), 150),
                "music": ((200, 460, 345, 570), 150),
                "back": ((380, 712, 644, 766), 300)}


def _bright(shot, origin, area, step=2, least=200):
    """The pixels of an area whose every channel is at least `least`."""
    x0, y0, x1, y1 = area
    return sum(1 for y in range(y0, y1, step) for x in range(x0, x1, step)
               if min(shot.pixel(origin[0] + x, origin[1] + y)) >= least)


def menu_item(shot, origin):
    """The highlighted menu item, or None when no row stands out.
    The items are drawn at alpha 0.75 but for the highlighted one at alpha 1:
    only its glyphs are near white."""
    counts = [_bright(shot, origin, (200, 364 + 50 * i, 824, 404 + 50 * i), least=235)
              for i in range(len(MENU_ITEMS))]
    best = max(range(len(counts)), key=counts.__getitem__)
    rest = sorted(counts)[-2]
    return MENU_ITEMS[best] if counts[best] >= 100 and rest * 4 < counts[best] else None


def options_entry(shot, origin):
    """"effects", "music" or "back" (the restart entry or "Back"), or None."""
    large = [name for name, (area, above) in OPTION_AREAS.items()
             if _bright(shot, origin, area) > above]
    return large[0] if len(large) == 1 else None


class Navigator:
    def __init__(self, game, display, settle=0.3):
        self.game, self.display, self.settle = game, display, settle
        x, y, _, _ = game.window_geometry()
        self.origin = (x, y)

    def shot(self):
        return self.display.screenshot()

    def menu_item(self, shot):
        return menu_item(shot, self.origin)

    def options_entry(self, shot):
        return options_entry(shot, self.origin)

    def expect(self, read, expected, where):
        """Checks that the screen shows `expected`; returns the screenshot."""
        shot = self.shot()
        seen = read(shot)
        if seen != expected:
            raise harness.HarnessError("%s: expected %s on the screen, it shows %s"
                                       % (where, expected, seen or "nothing recognisable"))
        return shot

    def press(self, key):
        """A held key, then time for the screen to follow and the repeat delay
        of 7 frames to run out."""
        self.game.press(key)
        time.sleep(self.settle)

    def step(self, key, read, expected, where):
        """Presses a key that should move the screen to `expected`, and checks
        that it did; returns the screenshot."""
        self.press(key)
        return self.expect(read, expected, "%s, after %s" % (where, key))

