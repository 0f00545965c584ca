"""What the end-to-end tests of the save files share: the stored and the
confirmed "Options.dat", a table of low scores, the way to the options
screen and a confirm there, a game played to its end and a name entered,
checks on what lies beside the files and on the game going on, a child
process with mounts of its own, and the run of a test's checks."""

import ctypes
import os
import struct
import sys
import time

import harness
import screens

SETTLE = 0.3   # long enough for the delay of 7 frames to run out
# A stored flag field of 257 loads as the flag 1, which the graphics start sets
# back to 0: a confirm on the options screen saves 0, with the volumes as they
# were.
STORED = struct.pack("<ffi", 0.5, 0.25, 257)
CONFIRMED = struct.pack("<ffi", 0.5, 0.25, 0)

# Scores below zero, lowest first: a game's score of 0 enters at the top.
LOW_RECORDS = [bytes([3]) + b"ABC" + struct.pack("<i", i - 10) for i in range(10)]

# From the start of a game to the name entry: ten pieces in the chute, one
# every 321 frames, then the "GAME OVER" of 640 frames; about a minute at 60
# frames a second, with room for a busy machine.
GAME_OVER_TIMEOUT = 180


def confirm_options(game, display):
    """From the title through the menu to the options screen, and Enter there,
    each step checked on the screen before the next."""
    game.wait_for_window(30)
    nav = screens.Navigator(game, display, SETTLE)
    nav.expect(nav.title, screens.TITLE, "start-up", timeout=30)
    game.key("a")
    nav.expect(nav.menu_item, "START GAME", "the menu at first")
    for item in ("HI SCORES", "HOW TO PLAY", "CREDITS", "OPTIONS"):
        nav.step("Down", nav.menu_item, item, "the menu")
    nav.step("Return", nav.options_entry, "effects", "the menu")
    nav.press("Return")
    time.sleep(0.5)
    return nav


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError as error:
        return "(%s)" % error.strerror


def check_nothing_beside(game, names, label, failures):
    """Nothing but the binary and `names` lies in the game's folder."""
    leftovers = sorted(set(os.listdir(game.folder))
                       - {os.path.basename(game.executable)} - set(names))
    if leftovers:
        failures.append("%s: unexpected files %s" % (label, leftovers))


def typed_codes(game, code):
    return game.stdout().splitlines().count(str(code))

def enter_high_score(game, display, label):
    """From the title into a game left to its end, a name typed and Enter:
    gives the Navigator and the table that the game should then have saved
    over LOW_RECORDS."""
    game.wait_for_window(30)
    nav = screens.Navigator(game, display, SETTLE)
    nav.expect(nav.title, screens.TITLE, label + ", start-up", timeout=30)
    game.key("a")
    nav.expect(nav.menu_item, "START GAME", label + ", the menu")
    nav.step("Return", nav.play, screens.PLAY, label + ", the menu")
    # "A" means nothing in play, and what is typed there is forgotten at the
    # game's end; the name entry prints the code of each letter it takes.
    deadline = time.monotonic() + GAME_OVER_TIMEOUT
    while not typed_codes(game, 65) and game.running() and time.monotonic() < deadline:
        game.key("a")
        time.sleep(1.0)
    time.sleep(SETTLE)
    name = b"A" * typed_codes(game, 65)
    if not name:
        raise harness.HarnessError("%s: no name entry within %d s %s"
                                   % (label, GAME_OVER_TIMEOUT, game.stderr().strip()))
    game.key("Return")
    deadline = time.monotonic() + 10
    while not typed_codes(game, 13) and game.running() and time.monotonic() < deadline:
        time.sleep(0.1)
    time.sleep(SETTLE)
    return nav, b"".join(LOW_RECORDS[1:]) + bytes([len(name)]) + name + struct.pack("<i", 0)


def leave_high_scores(game, nav, label):
    """The high-score screen follows the name entry, and a key leaves it for
    the menu."""
    nav.expect(nav.off_menu, screens.OFF_MENU, label + ", the high-score screen")
    game.key("a")
    nav.expect(lambda shot: nav.menu_item(shot) is not None, True,
               label + ", the menu after the high scores")


def check_goes_on(game, nav, label, failures):
    """The game still runs on the options screen, with no error said."""
    if not game.running():
        failures.append("%s: the game ended: %s" % (label, game.stderr().strip()))
    elif "Error" in game.stderr():
        failures.append("%s: the game said %r" % (label, game.stderr().strip()))
    else:
        nav.expect(nav.options_entry, "effects", label + ", after the save")


CLONE_NEWNS = 0x00020000
MS_BIND = 0x1000
MS_REC = 0x4000
MS_PRIVATE = 1 << 18
LIBC = ctypes.CDLL(None, use_errno=True)


def mount(source, target, flags, kind=None, options=None):
    if LIBC.mount(source and source.encode(), target.encode(), kind and kind.encode(), flags,
                  options and options.encode()) != 0:
        error = ctypes.get_errno()
        raise OSError(error, "mount %s: %s" % (target, os.strerror(error)))


def in_own_mount_namespace(check, binary, failures):
    """Runs check(binary, failures) in a child process whose mounts are its
    own and end with it, whatever happens; a SKIP line where this machine
    gives none."""
    read_end, write_end = os.pipe()
    sys.stdout.flush()
    child = os.fork()
    if child == 0:
        os.close(read_end)
        found = []
        try:
            if LIBC.unshare(CLONE_NEWNS) != 0 or LIBC.mount(
                    None, b"/", None, MS_REC | MS_PRIVATE, None) != 0:
                found.append("SKIP: %s: no mount namespace here (%s)"
                             % (check.__name__, os.strerror(ctypes.get_errno())))
            else:
                check(binary, found)
        except BaseException as error:  # reported by the parent, like any failure
            found.append("%s: %s" % (check.__name__, error))
        sys.stdout.flush()
        os.write(write_end, "\n".join(found).encode())
        os._exit(0)
    os.close(write_end)
    with os.fdopen(read_end, "rb") as pipe:
        report = pipe.read().decode()
    os.waitpid(child, 0)
    for line in filter(None, report.split("\n")):
        if line.startswith("SKIP: "):
            print(line)
        else:
            failures.append(line)


def run_checks(name, binary, checks):
    """Runs each check(binary, failures) in turn, prints what failed and a last
    line with `name`, and gives the exit status: 0 when all passed."""
    failures = []
    for check in checks:
        try:
            check(binary, failures)
        except harness.HarnessError as error:  # a step that did not lead where it should
            failures.append("%s: %s" % (check.__name__, error))
    for failure in failures:
        print("FAIL:", failure)
    print("%s: %s" % (name, "failed" if failures else "passed"))
    return 1 if failures else 0
