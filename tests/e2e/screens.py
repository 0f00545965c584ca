"""Where the game is, read from a screenshot, for end-to-end tests that move
through its screens: the title picture, the play screen, the highlighted menu
item and the selected entry of the options screen. Navigator takes one key at
a time and checks that the game went where the key should take it before the
test acts on it, so a machine too slow for the keys stops the test with a
message that says where it went wrong rather than going down a wrong path.

    nav = screens.Navigator(game, display)
    nav.expect(nav.title, TITLE, "start-up", timeout=30)  # raises harness.HarnessError
    nav.step("Down", nav.menu_item, "HI SCORES", "menu")
    nav.step("Return", nav.off_menu, OFF_MENU, "menu")

All points are in window pixels of the 1024 by 768 window.
"""

import time

import harness

TITLE = "the title picture"
PLAY = "the play screen"
OFF_MENU = "a screen other than the menu"
MENU_ITEMS = ("START GAME", "HI SCORES", "HOW TO PLAY", "CREDITS", "OPTIONS", "QUIT")

# Esc in play is held longer than other keys: nothing repeats on it, and the
# play screen changes every frame, so a press the game missed cannot be told
# from one it took.
PLAY_ESCAPE_HOLD_MS = 300

# The options screen draws the selected volume's icon three times as large and
# "Back" twice as large while the restart entry or "Back" is selected (the two
# look alike). Each area: x0, y0, x1, y1, and the bright pixels (sampled every
# 2nd pixel each way) above which it is the large one.
OPTION_AREAS = {"effects": ((200, 330, 345, 440), 150),
                "music": ((200, 460, 345, 570), 150),
                "back": ((380, 712, 644, 766), 300)}


def brightness(shot, origin, area):
    """Mean of r + g + b over an area (x0, y0, x1, y1), every 4th pixel."""
    x0, y0, x1, y1 = area
    values = [sum(shot.pixel(origin[0] + x, origin[1] + y))
              for y in range(y0, y1, 4) for x in range(x0, x1, 4)]
    return sum(values) / len(values)


def _bright(shot, origin, area, step=2, least=200):
    """The pixels of an area whose every channel is at least `least`."""
    x0, y0, x1, y1 = area
    return sum(1 for y in range(y0, y1, step) for x in range(x0, x1, step)
               if min(shot.pixel(origin[0] + x, origin[1] + y)) >= least)


def title(shot, origin):
    """TITLE while the title picture shows without a band over it: its middle
    is far brighter than under the band of the menu or the options (and a
    window not drawn yet is black)."""
    return TITLE if brightness(shot, origin, (600, 200, 1000, 360)) > 110 else None


def play(shot, origin):
    """PLAY while the dark board fills the window's top, where every other
    screen shows the bright top of the title picture."""
    return PLAY if brightness(shot, origin, (0, 0, 1024, 150)) < 180 else None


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


def off_menu(shot, origin):
    """OFF_MENU once no menu item is highlighted, else the highlighted item."""
    return menu_item(shot, origin) or OFF_MENU


class Navigator:
    """Presses keys on the game's window and checks where each one led. A
    press that left the screen exactly as it was never reached the game: on a
    busy machine the key's down and up can both pass while the game or the X
    server waits for the processor, so that no frame sees the key held. Such a
    press is made again, twice at most, and counted in .missed."""

    def __init__(self, game, display, settle=0.3):
        self.game, self.display, self.settle = game, display, settle
        x, y, _, _ = game.window_geometry()
        self.origin = (x, y)
        self.missed = 0

    def shot(self):
        return self.display.screenshot()

    def title(self, shot):
        return title(shot, self.origin)

    def play(self, shot):
        return play(shot, self.origin)

    def menu_item(self, shot):
        return menu_item(shot, self.origin)

    def off_menu(self, shot):
        return off_menu(shot, self.origin)

    def options_entry(self, shot):
        return options_entry(shot, self.origin)

    def expect(self, read, expected, where, timeout=5):
        """Checks that read(screenshot) gives `expected`, giving a busy machine
        time to draw it; returns the screenshot. A key that went too far has
        come to rest by then, and never shows what was expected."""
        deadline = time.monotonic() + timeout
        while True:
            shot = self.shot()
            seen = read(shot)
            if seen == expected:
                return shot
            if time.monotonic() > deadline:
                found = "nothing recognisable" if seen is None else seen
                raise harness.HarnessError("%s: expected %s, found %s" % (where, expected, found))
            time.sleep(0.2)

    def press(self, key, hold_ms=harness.HOLD_MS):
        """A held key, then time for the screen to follow and the repeat delay
        of 7 frames to run out."""
        self.game.press(key, hold_ms)
        time.sleep(self.settle)

    def step(self, key, read, expected, where, timeout=5):
        """Presses a held key that should lead to `expected` and checks that
        it did; returns the screenshot."""
        before = self._pixels(self.shot())
        for attempt in range(3):
            self.press(key)
            try:
                return self.expect(read, expected, "%s, after %s" % (where, key), timeout)
            except harness.HarnessError:
                if attempt == 2 or self._pixels(self.shot()) != before:
                    raise
                self.missed += 1

    def leave_play(self, where):
        """Esc in play: the title takes the typed Esc and opens the menu. The
        play screen moves all the time, so a missed press cannot be told by
        an unchanged screen: the key is held longer instead."""
        self.press("Escape", PLAY_ESCAPE_HOLD_MS)
        return self.expect(self.menu_item, "START GAME", where)

    def _pixels(self, shot):
        """Every 8th pixel of the window each way: equal for a still screen
        that nothing changed."""
        x0, y0 = self.origin
        return [shot.pixel(x0 + x, y0 + y) for y in range(0, 768, 8) for x in range(0, 1024, 8)]
