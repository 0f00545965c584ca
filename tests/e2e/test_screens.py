#!/usr/bin/env python3
"""The menu-side screens of the real game under Xvfb, from an empty folder:
the title, a key to the menu, every menu item and back again, the options
screen lowering the music volume and saving "Options.dat", and "QUIT"
ending the program with status 0. Each key that moves through the menu or the
options screen is checked to have landed where it should before the next acts.

Usage: test_screens.py <path to the game binary>. Exit status 0 when it passes.
With QUORVEL_SCREENSHOTS set to a folder, each screen is saved there as a PNG
of the window.
"""

import os
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import screens  # noqa: E402

SETTLE = 0.3   # long enough for the delay of 7 frames to run out


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


class Run:
    def __init__(self, game, display, failures):
        self.game, self.display, self.failures = game, display, failures
        self.shots = os.environ.get("QUORVEL_SCREENSHOTS")
        self.nav = screens.Navigator(game, display, SETTLE)
        self.origin = self.nav.origin

    def menu_step(self, key, item):
        self.nav.step(key, self.nav.menu_item, item, "menu")

    def options_step(self, key, entry):
        self.nav.step(key, self.nav.options_entry, entry, "options")

    def type(self, name):
        self.game.key(name)
        time.sleep(SETTLE)

    def shot(self, name):
        time.sleep(0.2)
        shot = self.display.screenshot()
        if self.shots:
            os.makedirs(self.shots, exist_ok=True)
            header = b"P6\n%d %d\n255\n" % (shot.width, shot.height)
            subprocess.run(["convert", "ppm:-", "-crop", "1024x768+%d+%d" % self.origin,
                            "+repage", os.path.join(self.shots, name + ".png")],
                           input=header + bytes(shot.rgb), check=True)
        return shot

    def pixel(self, shot, x, y):
        return shot.pixel(self.origin[0] + x, self.origin[1] + y)

    def brightness(self, shot, x0, y0, x1, y1):
        return screens.brightness(shot, self.origin, (x0, y0, x1, y1))

    def expect(self, condition, message):
        if not condition:
            self.failures.append(message)


def run_screens(binary, failures, facts):
    with harness.Display() as display:
        with harness.Game(binary, display) as game:
            game.wait_for_window(30)
            run = Run(game, display, failures)
            run.nav.expect(run.nav.title, screens.TITLE, "start-up", timeout=30)

            title = run.shot("title")
            run.type("a")
            menu = run.shot("menu")
            # The band darkens the title picture by half across rows 192 to 691.
            band_title = run.brightness(title, 600, 200, 1000, 360)
            band_menu = run.brightness(menu, 600, 200, 1000, 360)
            facts.append("band %.0f over %.0f" % (band_menu, band_title))
            run.expect(band_title > 0 and band_menu < 0.7 * band_title,
                       "the menu's band does not darken the title picture")
            # Outside the band the picture is the same.
            run.expect(abs(run.brightness(title, 600, 20, 1000, 180)
                           - run.brightness(menu, 600, 20, 1000, 180)) < 10,
                       "the menu changed the picture above the band")

            # START GAME, then Esc: the title, which takes the typed Esc and opens the menu.
            run.nav.expect(run.nav.menu_item, "START GAME", "the menu at first")
            run.nav.step("Return", run.nav.play, screens.PLAY, "the menu")
            play = run.shot("play")
            run.expect(abs(run.brightness(play, 0, 0, 760, 760)
                           - run.brightness(menu, 0, 0, 760, 760)) > 10,
                       "START GAME did not change the screen")
            run.nav.leave_play("the menu after play")
            back = run.shot("menu_after_play")
            run.expect(abs(run.brightness(back, 0, 0, 1024, 768)
                           - run.brightness(menu, 0, 0, 1024, 768)) < 3,
                       "Esc in play did not lead back to the menu")

            # HI SCORES, HOW TO PLAY, CREDITS: each left with a typed key.
            info = {}
            for name, item in (("hiscores", "HI SCORES"), ("howtoplay", "HOW TO PLAY"),
                               ("credits", "CREDITS")):
                run.menu_step("Down", item)
                run.nav.step("Return", run.nav.off_menu, screens.OFF_MENU, "the menu")
                info[name] = run.shot(name)
                run.type("a")
                run.shot("menu_after_" + name)
                run.nav.expect(run.nav.menu_item, item, "the menu after " + item)
            howto = run.brightness(info["howtoplay"], 0, 200, 1024, 680)
            run.expect(abs(howto - run.brightness(info["credits"], 0, 200, 1024, 680)) > 5,
                       "the how-to-play picture does not show")

            # OPTIONS: music entry, two steps down, save.
            run.menu_step("Down", "OPTIONS")
            run.nav.step("Return", run.nav.options_entry, "effects", "the menu")
            options = run.shot("options")
            green = (0, 255, 0)
            run.expect(run.pixel(options, 343 + 350, 512) == green,
                       "the music bar is not full at 1.0")
            run.expect(run.pixel(options, 343 + 350, 384) == green,
                       "the effects bar is not full at 1.0")
            run.options_step("Down", "music")
            for steps in (1, 2):
                run.nav.step("Left", lambda _: game.stdout().count("Changing volume to:"), steps,
                             "options, lines of volume steps")
            lowered = run.shot("options_music_lowered")
            music = f32(f32(f32(1.0) - f32(0.1)) - f32(0.1))
            fill = int(400 * music)  # 319 or 320 pixels
            run.expect(run.pixel(lowered, 343 + fill - 10, 512) == green,
                       "the lowered music bar lost its fill")
            run.expect(run.pixel(lowered, 343 + fill + 10, 512) == (0, 0, 0),
                       "the lowered music bar still shows full")
            run.expect(run.pixel(lowered, 343 + 350, 384) == green,
                       "the effects bar changed with the music")
            path = os.path.join(game.folder, "Options.dat")
            run.expect(not os.path.exists(path), "Options.dat written before a confirm")
            run.nav.step("Return", lambda _: os.path.exists(path), True, "options, Options.dat written")
            expected = struct.pack("<ffi", 1.0, music, 0)
            try:
                with open(path, "rb") as f:
                    saved = f.read()
            except FileNotFoundError:
                saved = b""
            facts.append("Options.dat " + saved.hex(" "))
            run.expect(saved == expected, "Options.dat is %s, not %s"
                       % (saved.hex(" "), expected.hex(" ")))
            out = game.stdout()
            for step in ("Changing volume to:%#.9g" % f32(1.0 - 0.1),
                         "Changing volume to:%#.9g" % music):
                run.expect(step in out, "no line %r on standard output" % step)

            # Back to the menu, which opens on OPTIONS; one down is QUIT. Up
            # twice from the music wraps round to "Back" with a change to see
            # at each step (the restart entry just before it looks the same).
            run.nav.expect(run.nav.options_entry, "music", "options after the save")
            run.options_step("Up", "effects")
            run.options_step("Up", "back")
            run.nav.step("Return", run.nav.menu_item, "OPTIONS", "options")
            run.shot("menu_after_options")
            run.menu_step("Down", "QUIT")
            run.shot("menu_quit")
            game.key_down("Return")
            status = game.wait_exit(10)
            facts.append("exit status %s" % status)
            if run.nav.missed:
                facts.append("%d presses unseen by the game, made again" % run.nav.missed)
            run.expect(status == 0, "QUIT ended with status %s" % status)
            if game.stderr().strip():
                failures.append("standard error: " + game.stderr().strip())


def main():
    if len(sys.argv) != 2:
        print("usage: test_screens.py <game binary>")
        return 2
    failures, facts = [], []
    try:
        run_screens(sys.argv[1], failures, facts)
    except harness.HarnessError as error:
        failures.append(str(error))
    if failures:
        print("test_screens: FAILED: " + "; ".join(failures) + " (" + "; ".join(facts) + ")")
        return 1
    print("test_screens: passed (" + "; ".join(facts) + ")")
    return 0


if __name__ == "__main__":
    sys.exit(main())
