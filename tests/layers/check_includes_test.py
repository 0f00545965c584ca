#!/usr/bin/env python3
"""The layer check on small trees of its own: each case puts one include in
one layer of an otherwise clean tree and says whether the check must fail."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).with_name("check_includes.py")
LAYERS = ("platform", "kit", "records", "game")


def run_check(root):
    done = subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)
    return done.returncode, done.stdout


def clean_tree(root):
    for layer in LAYERS:
        (root / layer).mkdir()
        (root / layer / "own.h").write_text('#include "platform/platform.h"\n#include <vector>\n')


class CheckIncludesTest(unittest.TestCase):
    CASES = [
        # layer, include line, must fail
        ("kit", '#include "game/program_state.h"', True),
        ("kit", "#include <game/program_state.h>", True),
        ("kit", "#  include <records/records_state.h>", True),
        ("records", "#include<kit/kit_state.h>", True),
        ("platform", "#include <kit/font.h>", True),
        ("kit", '#include "../game/program_state.h"', True),
        ("game", "#include <kit/font.h>", False),
        ("game", "#include <tools/embedded_assets.h>", False),
        ("kit", "#include <sys/stat.h>", False),
        ("platform", "#include <SDL.h>", False),
        ("platform", "#include <gtest/gtest.h>", False),
    ]

    def test_each_include(self):
        for layer, line, must_fail in self.CASES:
            with self.subTest(layer=layer, line=line), tempfile.TemporaryDirectory() as folder:
                root = pathlib.Path(folder)
                clean_tree(root)
                (root / "tools").mkdir()
                (root / "tools" / "embedded_assets.h").write_text("")
                (root / layer / "case.cpp").write_text(line + "\n")
                code, output = run_check(root)
                self.assertEqual(code != 0, must_fail, output)
                if must_fail:
                    self.assertIn("%s/case.cpp includes" % layer, output)

    def test_a_tree_without_sources_fails(self):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            self.assertNotEqual(run_check(root / "missing")[0], 0)
            self.assertNotEqual(run_check(root)[0], 0)
            clean_tree(root)
            (root / "records" / "own.h").unlink()
            code, output = run_check(root)
            self.assertNotEqual(code, 0)
            self.assertIn("records/ holds no source", output)

    def test_the_clean_tree_passes(self):
        with tempfile.TemporaryDirectory() as folder:
            clean_tree(pathlib.Path(folder))
            self.assertEqual(run_check(folder), (0, ""))


if __name__ == "__main__":
    unittest.main()
