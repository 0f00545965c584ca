#!/usr/bin/env python3
"""The real game's save files on a full disk and with extended attributes: an
"Options.dat" or a "Hiscores.txt" on a disk full to its last block takes the
confirmed settings or the new high score over its old bytes, with no word
said and nothing left beside it, and the game goes on; an "Options.dat" with
an access list that lets another user write it, and an attribute of the
player's, keeps both byte for byte and its mode after a confirm; in a folder
whose default access list would give a new file one, an "Options.dat"
without one still has none after a confirm, and its mode. A case that this
machine cannot set up says so on a SKIP line.

Usage: test_save_room_and_attributes.py <path to the game binary>. Exit
status 0 when it passes.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import saves  # noqa: E402
from saves import CONFIRMED, LOW_RECORDS, STORED, check_goes_on, read  # noqa: E402

ACCESS_LIST = "system.posix_acl_access"
MNT_DETACH = 2


def fill_disk(disk, name, content):
    """Mounts a disk of a few pages at `disk`, writes `name` there, and fills
    every block left: a new file finds no room for a byte."""
    os.mkdir(disk)
    saves.mount("tmpfs", disk, 0, "tmpfs", "size=64k")
    with open(os.path.join(disk, name), "wb") as f:
        f.write(content)
    page = b"f" * 4096
    try:
        with open(os.path.join(disk, "filler"), "wb", buffering=0) as f:
            while True:
                f.write(page)
    except OSError:
        pass
    probe = os.path.join(disk, "probe")
    try:
        with open(probe, "wb", buffering=0) as f:
            f.write(b"p")
        raise harness.HarnessError("the disk at %s still had room" % disk)
    except OSError:
        pass
    finally:
        if os.path.exists(probe):
            os.remove(probe)


def on_full_disk(name, content):
    """A prepare step: `name` on a full disk beside the game's folder, reached
    through a symbolic link of that name in the game's folder."""
    def prepare(folder):
        disk = os.path.join(os.path.dirname(folder), "disk")
        fill_disk(disk, name, content)
        os.symlink(os.path.join("..", "disk", name), os.path.join(folder, name))
    return prepare


def check_disk(game, name, expected, label, found):
    disk = os.path.join(os.path.dirname(game.folder), "disk")
    saved = read(os.path.join(disk, name))
    if saved != expected:
        found.append("%s: %s is %r, not %r" % (label, name, saved, expected))
    if sorted(os.listdir(disk)) != sorted([name, "filler"]):
        found.append("%s: the disk holds %s" % (label, sorted(os.listdir(disk))))
    saves.check_nothing_beside(game, {name, "Hiscores.txt"}, label, found)


def unmount_disk(game):
    disk = os.path.join(os.path.dirname(game.folder), "disk")
    saves.LIBC.umount2(disk.encode(), MNT_DETACH)


def play_on_full_disk(label, name, content, play, binary, failures):
    """Runs the game with `name` on a full disk beside its folder, in a child
    process with mounts of its own; play(game, display, found) drives it and
    checks what it did. The disk is unmounted whatever happens."""
    if os.geteuid() != 0:
        print("SKIP: %s: only root may mount a disk" % label)
        return

    def on_disk(binary, found):
        with harness.Display() as display:
            with harness.Game(binary, display, prepare=on_full_disk(name, content)) as game:
                try:
                    play(game, display, found)
                finally:
                    unmount_disk(game)

    on_disk.__name__ = label  # what its failures and skips begin with
    saves.in_own_mount_namespace(on_disk, binary, failures)


def check_full_disk_options(binary, failures):
    """Confirming on the options screen writes the 12 new bytes over the old
    ones, says nothing, and the game goes on."""
    label = "options on a full disk"

    def confirm(game, display, found):
        nav = saves.confirm_options(game, display)
        check_disk(game, "Options.dat", CONFIRMED, label, found)
        check_goes_on(game, nav, label, found)

    play_on_full_disk(label, "Options.dat", STORED, confirm, binary, failures)


def check_full_disk_high_scores(binary, failures):
    """A game played to its end and a name entered: the new table lies over
    the old one, and the high-score screen follows."""
    label = "high scores on a full disk"

    def enter(game, display, found):
        nav, expected = saves.enter_high_score(game, display, label)
        check_disk(game, "Hiscores.txt", expected, label, found)
        if not game.running():
            found.append("%s: the game ended: %s" % (label, game.stderr().strip()))
        else:
            saves.leave_high_scores(game, nav, label)

    play_on_full_disk(label, "Hiscores.txt", b"".join(LOW_RECORDS), enter, binary, failures)


def attributes(path):
    return {name: os.getxattr(path, name) for name in os.listxattr(path)}


def setfacl(*arguments):
    """None when setfacl did as asked, else why not."""
    if shutil.which("setfacl") is None:
        return "no setfacl here"
    done = subprocess.run(["setfacl", *arguments], capture_output=True, text=True)
    return None if done.returncode == 0 else done.stderr.strip()


def confirm_keeps_attributes(label, prepare, binary, failures):
    """Runs the game on a folder that prepare(folder) lays out, which gives
    why it could not set the case up, or None; a confirm on the options
    screen then writes the new bytes into "Options.dat", which keeps its
    attributes byte for byte and its mode."""
    refused = []
    with harness.Display() as display:
        with harness.Game(binary, display,
                          prepare=lambda folder: refused.append(prepare(folder))) as game:
            if refused[0]:
                print("SKIP: %s: %s" % (label, refused[0]))
                return
            path = os.path.join(game.folder, "Options.dat")
            had, mode = attributes(path), os.stat(path).st_mode
            nav = saves.confirm_options(game, display)
            saved = read(path)
            if saved != CONFIRMED:
                failures.append("%s: Options.dat is %r, not %r" % (label, saved, CONFIRMED))
            if attributes(path) != had:
                failures.append("%s: the attributes were %r, are %r"
                                % (label, had, attributes(path)))
            if os.stat(path).st_mode != mode:
                failures.append("%s: mode %o is now %o" % (label, mode, os.stat(path).st_mode))
            saves.check_nothing_beside(game, {"Options.dat", "Hiscores.txt"}, label, failures)
            check_goes_on(game, nav, label, failures)


def write_stored_options(folder):
    path = os.path.join(folder, "Options.dat")
    with open(path, "wb") as f:
        f.write(STORED)
    return path


def check_options_with_access_list(binary, failures):
    """An access list that lets nobody write the file while its group may only
    read it (`ls` shows 664), and an attribute of the player's: both stay."""
    def prepare(folder):
        path = write_stored_options(folder)
        refused = setfacl("-m", "u:nobody:rw-,g::r--,m::rw-", path)
        if refused:
            return refused
        try:
            os.setxattr(path, "user.quorvel.note", b"the player's")
        except OSError as error:
            return "no user attribute here (%s)" % error.strerror
        return None

    confirm_keeps_attributes("options with an access list", prepare, binary, failures)


def check_folder_with_default_access_list(binary, failures):
    """A folder whose default access list would give any new file one, and an
    "Options.dat" there without one: it still has none, and its mode."""
    def prepare(folder):
        refused = setfacl("-d", "-m", "u:nobody:rw-", folder)
        if refused:
            return refused
        path = write_stored_options(folder)
        refused = setfacl("-b", path)  # the list the folder gave it
        os.chmod(path, 0o644)
        if not refused and ACCESS_LIST in attributes(path):
            return "the access list stays on Options.dat"
        return refused

    confirm_keeps_attributes("options in a folder with a default access list", prepare, binary,
                             failures)


def main():
    return saves.run_checks("test_save_room_and_attributes", sys.argv[1], (
        check_full_disk_options, check_full_disk_high_scores, check_options_with_access_list,
        check_folder_with_default_access_list))


if __name__ == "__main__":
    sys.exit(main())
