#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own or
beside it: game over kit and records, both over platform, platform over
nothing of ours. Usage: check_includes.py <source root>."""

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
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^/"]+)/[^"]*"', re.MULTILINE)


def main():
    root = pathlib.Path(sys.argv[1])
    wrong = []
    for layer, allowed in ALLOWED.items():
        for path in sorted((root / layer).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            for folder in INCLUDE.findall(path.read_text()):
                if folder not in allowed:
                    wrong.append("%s includes %s/" % (path.relative_to(root), folder))
    for line in wrong:
        print(line)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
