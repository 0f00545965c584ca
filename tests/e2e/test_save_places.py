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
import saves  # noqa: E402
from saves import (CONFIRMED, LIBC, LOW_RECORDS, MS_BIND, STORED, check_goes_on,  # noqa: E402
                   check_nothing_beside, confirm_options, in_own_mount_namespace, mount, read)

TABLE = b"".join(bytes([3]) + b"ABC" + struct.pack("<i", 100 * (i + 1)) for i in range(10))
# Owns the shared folder's save files: neither root nor the one the game runs as.
SOMEONE_ELSE = 4321
# A start-up that reads the whole of a huge file shows far above this.
MEMORY_MARGIN_MIB = 64
FIRST_FRAME_TIMEOUT = 20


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
            nav, expected = saves.enter_high_score(game, display, label)
            check_shared_file(game, "Hiscores.txt", expected, set(), label, failures)
            if game.running():
                saves.leave_high_scores(game, nav, label)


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
    return saves.run_checks("test_save_places", sys.argv[1], (
        check_locked_folder, check_shared_options, check_shared_high_scores,
        check_append_only_options, check_mounted_options, check_hard_linked_options,
        check_linked_options, check_huge_and_endless_tables))


if __name__ == "__main__":
    sys.exit(main())
