#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own or
beside it: game over kit and records, both over platform, platform over
nothing of ours. Both include forms count: "kit/font.h" and <kit/font.h>
(the source root is an include folder). Fails too when a layer holds no
source, since a wrong root would otherwise pass unseen.
Usage: check_includes.py <source root>."""

import pathlib
import re
import sys

# What each layer's files may include of the project's own folders.
ALLOWED = {
    "platform": {"platform"},
    "kit": {"kit", "platform"},
    "records": {"records", "platform"},
    "game": {"game", "kit", "records", "platform", "tools"},  # tools: the asset table
}
QUOTED = re.compile(r'^\s*#\s*include\s*"([^/"]+)/[^"]*"', re.MULTILINE)
ANGLED = re.compile(r"^\s*#\s*include\s*<([^/>]+)/[^>]*>", re.MULTILINE)


def wrong_includes(path, text, root, allowed):
    """The includes of one file that point outside what its layer may use."""
    # A quoted include names a folder of ours or climbs out of its own; an
    # angled one is ours only when it names a folder of the source root.
    folders = QUOTED.findall(text)
    folders += [f for f in ANGLED.findall(text) if (root / f).is_dir()]
    return ["%s includes %s/" % (path.relative_to(root), f) for f in folders if f not in allowed]


def main():
    root = pathlib.Path(sys.argv[1])
    wrong = []
    for layer, allowed in ALLOWED.items():
        sources = [p for p in sorted((root / layer).rglob("*")) if p.suffix in (".h", ".cpp")]
        if not sources:
            wrong.append("%s/ holds no source to check" % layer)
        for path in sources:
            wrong += wrong_includes(path, path.read_text(), root, allowed)
    for line in wrong:
        print(line)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
