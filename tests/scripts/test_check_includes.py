#!/usr/bin/env python3
"""Tests of scripts/check_includes.py on small trees made for each case."""
import importlib.util
import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "check_includes.py")
found = importlib.util.spec_from_file_location("check_includes", SCRIPT)
check_includes = importlib.util.module_from_spec(found)
found.loader.exec_module(check_includes)


def make_tree(test, files):
    root = tempfile.mkdtemp(prefix="check_includes_")
    test.addCleanup(shutil.rmtree, root)
    for path, includes in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write("".join(f'#include "{target}"\n' for target in includes))
            f.write("#include <QWidget>\n")
    return root


class CheckIncludesTest(unittest.TestCase):
    # name, files (path -> the quoted includes it has), the violations' expected start texts
    CASES = [
        ("one-way dependency passes",
         {"platform/A.h": [], "platform/A.cpp": ["A.h", "B.h"], "platform/B.h": [], "platform/B.cpp": ["B.h"]},
         []),
        ("each source includes the other's header",
         {"platform/A.h": [], "platform/A.cpp": ["A.h", "B.h"], "platform/B.h": [], "platform/B.cpp": ["B.h", "A.h"]},
         ["platform/A and platform/B include each other"]),
        ("a header and the other's source",
         {"platform/A.h": ["B.h"], "platform/B.h": [], "platform/B.cpp": ["B.h", "A.h"]},
         ["platform/A and platform/B include each other"]),
        ("across folders, by the path from the root",
         {"boardview/C.h": ["platform/A.h"], "platform/A.h": [], "platform/A.cpp": ["boardview/C.h"]},
         ["boardview/C and platform/A include each other", "platform/A.cpp includes boardview/C.h"]),
        ("platform includes a folder above it",
         {"platform/A.cpp": ["supporter/S.h"], "supporter/S.h": []},
         ["platform/A.cpp includes supporter/S.h"]),
        ("other folders may include platform",
         {"app/M.cpp": ["platform/A.h", "driver/D.h"], "platform/A.h": [], "driver/D.h": []},
         []),
        ("includes of files outside the tree are ignored",
         {"platform/A.cpp": ["ui_A.h", "A.moc"]},
         []),
    ]

    def test_cases(self):
        for name, files, expected in self.CASES:
            with self.subTest(name):
                found = check_includes.violations(make_tree(self, files))
                self.assertEqual(len(found), len(expected), found)
                for line, start in zip(sorted(found), sorted(expected)):
                    self.assertTrue(line.startswith(start), (line, start))

    def test_exit_code_follows_the_violations(self):
        clean = make_tree(self, {"platform/A.h": []})
        broken = make_tree(self, {"platform/A.cpp": ["app/M.h"], "app/M.h": []})
        self.assertEqual(check_includes.main(["check_includes.py", clean]), 0)
        self.assertEqual(check_includes.main(["check_includes.py", broken]), 1)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=1)
