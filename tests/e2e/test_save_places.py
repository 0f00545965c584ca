#!/usr/bin/env python3
"""The real game's save files where a player's machine may hold them: in a
folder the game may not write, an "Options.dat" it may write takes the
confirmed settings; in a folder that everyone may write, with the sticky bit
or without, an "Options.dat" or "Hiscores.txt" of another user that the game
may write takes the confirmed settings or the new high score and stays that
user's, and the game goes on; an append-only "Options.dat" keeps its bytes
without a word; an "Options.dat" with another file mounted over it, or with
a second name, takes the settings in that one file; an "Options.dat" that is
a symbolic link stays one and the file it leads to takes them; a
"Hiscores.txt" that is a link to an endless device, or a 2 GiB file with a
valid start, lets the game reach its first frame as quickly and in as little
memory as an empty folder does. A case that this machine cannot set up says
so on a SKIP line.

Usage: test_save_places.py <path to the game binary>. Exit status 0 when it
passes.
"""

import ctypes
import grp
import os
import pwd
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import screens  # noqa: E402

SETTLE = 0.3   # long enough for the delay of 7 frames to run out
# A stored flag field of 257 loads as the flag 1, which the graphics start sets
# back to 0: a confirm on the options screen saves 0, with the volumes as they
# were.
STORED = struct.pack("<ffi", 0.5, 0.25, 257)
CONFIRMED = struct.pack("<ffi", 0.5, 0.25, 0)
TABLE = b"".join(bytes([3]) + b"ABC" + struct.pack("<i", 100 * (i + 1)) for i in range(10))
# Scores below zero, lowest first: a game's score of 0 enters at the top.
LOW_RECORDS = [bytes([3]) + b"ABC" + struct.pack("<i", i - 10) for i in range(10)]
# Owns the shared folder's save files: neither root nor the one the game runs as.
SOMEONE_ELSE = 4321
# From the start of a game to the name entry: ten pieces in the chute, one
# every 321 frames, then the "GAME OVER" of 640 frames; about a minute at 60
# frames a second, with room for a busy machine.
GAME_OVER_TIMEOUT = 180
# A start-up that reads the whole of a huge file shows far above this.
MEMORY_MARGIN_MIB = 64
FIRST_FRAME_TIMEOUT = 20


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


def ordinary_user():
    """Whom to run the game as so that a folder's mode binds it: ourselves
    (None), or nobody when we are root, since root writes into any folder.
    Raises OSError or KeyError when root cannot become nobody here."""
    if os.geteuid() != 0:
        return None
    user = pwd.getpwnam("nobody").pw_uid, grp.getgrnam("nogroup").gr_gid
    subprocess.run(["true"], user=user[0], group=user[1], extra_groups=[], check=True)
    return user


def check_locked_folder(binary, failures):
    try:
        user = ordinary_user()
    except (OSError, KeyError, subprocess.CalledProcessError) as error:
        print("SKIP: locked folder: root cannot run the game as an ordinary user (%s)" % error)
        return

    def prepare(folder):
        path = os.path.join(folder, "Options.dat")
        with open(path, "wb") as f:
            f.write(STORED)
        os.chmod(path, 0o666)
        os.chmod(folder, 0o555)  # no new file, not even the high-score defaults

    with harness.Display() as display:
        with harness.Game(binary, display, prepare=prepare, user=user) as game:
            confirm_options(game, display)
            saved = read(os.path.join(game.folder, "Options.dat"))
            if saved != CONFIRMED:
                failures.append("locked folder: Options.dat is %r, not %r" % (saved, CONFIRMED))
            check_nothing_beside(game, {"Options.dat"}, "locked folder", failures)
            mode = os.stat(os.path.join(game.folder, "Options.dat")).st_mode & 0o7777
            if mode != 0o666:
                failures.append("locked folder: Options.dat is now mode %o" % mode)
            if not game.running():
                failures.append("locked folder: the game ended: %s" % game.stderr().strip())


def shared_folder(name, content, mode=0o1777):
    """A prepare step: the game's folder is made one that everyone may write,
    by default with the sticky bit (as the system's temporary folder has it),
    holding `name` with `content`, owned by someone else and writable by
    anyone. With the sticky bit, only a file's owner may replace it; without
    it, anyone may, but a file the game made would be the game's user's."""
    def prepare(folder):
        path = os.path.join(folder, name)
        with open(path, "wb") as f:
            f.write(content)
        os.chown(path, SOMEONE_ELSE, SOMEONE_ELSE)
        os.chmod(path, 0o666)
        os.chmod(folder, mode)
    return prepare


def shared_folder_user(label):
    """The user to run the game as in a shared folder, or None (after a SKIP
    line) when we are not root: only root can give a file to someone else."""
    try:
        user = ordinary_user()
    except (OSError, KeyError, subprocess.CalledProcessError) as error:
        print("SKIP: %s: root cannot run the game as an ordinary user (%s)" % (label, error))
        return None
    if user is None:
        print("SKIP: %s: only root can give a file to another user" % label)
    return user


def check_shared_file(game, name, expected, others, label, failures):
    """The file holds `expected` and is still the other user's, mode 0666;
    nothing but `others` lies beside it; the game still runs."""
    path = os.path.join(game.folder, name)
    saved = read(path)
    if saved != expected:
        failures.append("%s: %s is %r, not %r" % (label, name, saved, expected))
    found = os.stat(path)
    if found.st_uid != SOMEONE_ELSE or found.st_mode & 0o7777 != 0o666:
        failures.append("%s: %s is now uid %d, mode %o"
                        % (label, name, found.st_uid, found.st_mode & 0o7777))
    check_nothing_beside(game, {name} | set(others), label, failures)
    if not game.running():
        failures.append("%s: the game ended: %s" % (label, game.stderr().strip()))


def check_shared_options(binary, failures):
    for label, mode in (("shared folder, options", 0o1777), ("open folder, options", 0o777)):
        user = shared_folder_user(label)
        if user is None:
            continue
        with harness.Display() as display:
            with harness.Game(binary, display, user=user,
                              prepare=shared_folder("Options.dat", STORED, mode)) as game:
                nav = confirm_options(game, display)
                check_shared_file(game, "Options.dat", CONFIRMED, {"Hiscores.txt"}, label,
                                  failures)
                if game.running():
                    nav.expect(nav.options_entry, "effects", label + ", after the save")


def typed_codes(game, code):
    return game.stdout().splitlines().count(str(code))


def check_shared_high_scores(binary, failures):
    """A game left to its end, a name typed and Enter: the new entry is saved
    and the high-score screen follows, which a typed key leaves for the menu."""
    label = "shared folder, high scores"
    user = shared_folder_user(label)
    if user is None:
        return
    with harness.Display() as display:
        with harness.Game(binary, display, user=user,
                          prepare=shared_folder("Hiscores.txt", b"".join(LOW_RECORDS))) as game:
            game.wait_for_window(30)
            nav = screens.Navigator(game, display, SETTLE)
            nav.expect(nav.title, screens.TITLE, label + ", start-up", timeout=30)
            game.key("a")
            nav.expect(nav.menu_item, "START GAME", label + ", the menu")
            nav.step("Return", nav.play, screens.PLAY, label + ", the menu")
            # "A" means nothing in play, and what is typed there is forgotten
            # at the game's end; the name entry prints the code of each letter
            # it takes.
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
            expected = b"".join(LOW_RECORDS[1:]) + bytes([len(name)]) + name + struct.pack("<i", 0)
            check_shared_file(game, "Hiscores.txt", expected, set(), label, failures)
            if game.running():
                nav.expect(nav.off_menu, screens.OFF_MENU, label + ", the high-score screen")
                game.key("a")
                nav.expect(lambda shot: nav.menu_item(shot) is not None, True,
                           label + ", the menu after the high scores")


def check_linked_options(binary, failures):
    link_text = os.path.join("..", "store", "Options.dat")

    def prepare(folder):
        store = os.path.join(os.path.dirname(folder), "store")
        os.mkdir(store)
        with open(os.path.join(store, "Options.dat"), "wb") as f:
            f.write(STORED)
        os.symlink(link_text, os.path.join(folder, "Options.dat"))

    with harness.Display() as display:
        with harness.Game(binary, display, prepare=prepare) as game:
            confirm_options(game, display)
            link = os.path.join(game.folder, "Options.dat")
            if not os.path.islink(link) or os.readlink(link) != link_text:
                failures.append("linked options: Options.dat is no longer the link")
            stored = read(os.path.join(os.path.dirname(game.folder), "store", "Options.dat"))
            if stored != CONFIRMED:
                failures.append("linked options: the linked file is %r, not %r"
                                % (stored, CONFIRMED))
            check_nothing_beside(game, {"Options.dat", "Hiscores.txt"}, "linked options",
                                 failures)


def check_goes_on(game, nav, label, failures):
    """The game still runs on the options screen, with no error said."""
    if not game.running():
        failures.append("%s: the game ended: %s" % (label, game.stderr().strip()))
    elif "Error" in game.stderr():
        failures.append("%s: the game said %r" % (label, game.stderr().strip()))
    else:
        nav.expect(nav.options_entry, "effects", label + ", after the save")


def can_make_append_only():
    """Whether this process may make a file append-only where the games run."""
    if os.geteuid() != 0:
        return "only root may make a file append-only"
    with tempfile.NamedTemporaryFile() as probe:
        done = subprocess.run(["chattr", "+a", probe.name], capture_output=True, text=True)
        subprocess.run(["chattr", "-a", probe.name], capture_output=True)
    return None if done.returncode == 0 else done.stderr.strip()


def check_append_only_options(binary, failures):
    """An append-only "Options.dat" cannot be opened for writing: confirming
    leaves its bytes as they were, says nothing, and the game goes on."""
    label = "append-only options"
    reason = can_make_append_only()
    if reason:
        print("SKIP: %s: %s" % (label, reason))
        return

    def prepare(folder):
        path = os.path.join(folder, "Options.dat")
        with open(path, "wb") as f:
            f.write(STORED)
        subprocess.run(["chattr", "+a", path], check=True, capture_output=True)

    with harness.Display() as display:
        with harness.Game(binary, display, prepare=prepare) as game:
            path = os.path.join(game.folder, "Options.dat")
            try:
                nav = confirm_options(game, display)
                saved = read(path)
                if saved != STORED:
                    failures.append("%s: Options.dat is %r, not %r" % (label, saved, STORED))
                check_nothing_beside(game, {"Options.dat", "Hiscores.txt"}, label, failures)
                check_goes_on(game, nav, label, failures)
            finally:
                subprocess.run(["chattr", "-a", path], capture_output=True)


CLONE_NEWNS = 0x00020000
MS_BIND = 0x1000
MS_REC = 0x4000
MS_PRIVATE = 1 << 18
LIBC = ctypes.CDLL(None, use_errno=True)


def mount(source, target, flags):
    if LIBC.mount(source and source.encode(), target.encode(), None, flags, None) != 0:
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


def check_mounted_options(binary, failures):
    """"Options.dat" with another file mounted over it, as a container or a
    kiosk mounts single files: nothing can be renamed over it, so confirming
    writes the mounted file, and the game goes on."""
    label = "mounted options"
    if os.geteuid() != 0:
        print("SKIP: %s: only root may mount a file" % label)
        return

    def run(binary, found):
        def prepare(folder):
            source = os.path.join(os.path.dirname(folder), "Options.dat")
            with open(source, "wb") as f:
                f.write(STORED)
            with open(os.path.join(folder, "Options.dat"), "wb") as f:
                f.write(b"under")
            mount(source, os.path.join(folder, "Options.dat"), MS_BIND)

        with harness.Display() as display:
            with harness.Game(binary, display, prepare=prepare) as game:
                target = os.path.join(game.folder, "Options.dat")
                try:
                    nav = confirm_options(game, display)
                    stored = read(os.path.join(os.path.dirname(game.folder), "Options.dat"))
                    if stored != CONFIRMED:
                        found.append("%s: the mounted file is %r, not %r"
                                     % (label, stored, CONFIRMED))
                    check_nothing_beside(game, {"Options.dat", "Hiscores.txt"}, label, found)
                    check_goes_on(game, nav, label, found)
                finally:
                    LIBC.umount2(target.encode(), 0)

    in_own_mount_namespace(run, binary, failures)


def check_hard_linked_options(binary, failures):
    """"Options.dat" with a second name elsewhere: confirming writes the one
    file that both names still share."""
    label = "hard-linked options"

    def prepare(folder):
        path = os.path.join(folder, "Options.dat")
        with open(path, "wb") as f:
            f.write(STORED)
        os.link(path, os.path.join(os.path.dirname(folder), "Options.dat"))

    with harness.Display() as display:
        with harness.Game(binary, display, prepare=prepare) as game:
            nav = confirm_options(game, display)
            names = (os.path.join(game.folder, "Options.dat"),
                     os.path.join(os.path.dirname(game.folder), "Options.dat"))
            for name in names:
                saved = read(name)
                if saved != CONFIRMED:
                    failures.append("%s: %s is %r, not %r" % (label, name, saved, CONFIRMED))
            found = [os.stat(name) for name in names]
            if found[0].st_ino != found[1].st_ino or found[0].st_nlink != 2:
                failures.append("%s: the names are now inodes %d and %d, %d links"
                                % (label, found[0].st_ino, found[1].st_ino, found[0].st_nlink))
            check_nothing_beside(game, {"Options.dat", "Hiscores.txt"}, label, failures)
            check_goes_on(game, nav, label, failures)


def memory_mib(pid, field):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1]) / 1024
    except OSError:
        pass
    return 0.0


def watch_start_up(game, limit_mib):
    """Seconds to the first frame (None when none came) and the peak resident
    MiB a second beyond it. A game that grows past `limit_mib` before its
    first frame is not waited for."""
    deadline = time.monotonic() + FIRST_FRAME_TIMEOUT
    while not game.frame_times() and game.running() and time.monotonic() < deadline:
        if memory_mib(game.process.pid, "VmRSS") > limit_mib:
            break
        time.sleep(0.05)
    frames = game.frame_times()
    if frames:
        time.sleep(1.0)
    return (frames[0] - game.started if frames else None), memory_mib(game.process.pid, "VmHWM")


def read_start(path):
    with open(path, "rb") as f:
        return f.read(len(TABLE))


def check_huge_and_endless_tables(binary, failures):
    def endless(folder):
        os.symlink("/dev/zero", os.path.join(folder, "Hiscores.txt"))

    def huge(folder):
        with open(os.path.join(folder, "Hiscores.txt"), "wb") as f:
            f.write(TABLE)
            f.truncate(2 << 30)  # sparse: takes no room on the disk

    with harness.Display() as display:
        with harness.Game(binary, display, frame_log=True) as game:
            first, usual = watch_start_up(game, float("inf"))
        if first is None:
            failures.append("an empty folder reached no first frame")
            return
        limit = usual + MEMORY_MARGIN_MIB
        for label, prepare in (("a link to /dev/zero", endless), ("of 2 GiB", huge)):
            with harness.Game(binary, display, frame_log=True, prepare=prepare) as game:
                first, peak = watch_start_up(game, limit)
                if peak > limit:
                    failures.append("Hiscores.txt %s: %.0f MiB at start-up, usually %.0f"
                                    % (label, peak, usual))
                elif first is None:
                    failures.append("Hiscores.txt %s: no first frame within %d s %s"
                                    % (label, FIRST_FRAME_TIMEOUT, game.stderr().strip()))
                else:
                    print("Hiscores.txt %s: first frame after %.2f s, %.0f MiB (usually %.0f)"
                          % (label, first, peak, usual))
                lines = [line for line in game.stdout().splitlines() if "  :  " in line]
                path = os.path.join(game.folder, "Hiscores.txt")
                if prepare is endless:
                    if os.readlink(path) != "/dev/zero":
                        failures.append("the link to /dev/zero was replaced")
                    if lines:
                        failures.append("a table was read from /dev/zero: %r" % lines[:3])
                else:
                    expected = ["ABC  :  %d" % (100 * (i + 1)) for i in range(10)]
                    if lines != expected:
                        failures.append("the 2 GiB table printed %r" % lines)
                    if os.path.getsize(path) != 2 << 30 or read_start(path) != TABLE:
                        failures.append("the 2 GiB table was rewritten")


def main():
    binary = sys.argv[1]
    failures = []
    for check in (check_locked_folder, check_shared_options, check_shared_high_scores,
                  check_append_only_options, check_mounted_options, check_hard_linked_options,
                  check_linked_options, check_huge_and_endless_tables):
        try:
            check(binary, failures)
        except harness.HarnessError as error:  # a step that did not lead where it should
            failures.append("%s: %s" % (check.__name__, error))
    for failure in failures:
        print("FAIL:", failure)
    print("test_save_places: %s" % ("failed" if failures else "passed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
