#!/usr/bin/env python3
"""Checks the include structure of the source tree.

A unit is a header and its source of the same name (X.h and X.cpp in one folder). Two rules:

- no two units include each other: a dependency between two pieces runs one way only;
- platform/ includes nothing from the folders above it (boardview, jumpers, supporter, app).

Only quoted includes (#include "...") are read; they are resolved against the including file's
folder and then against the repository root, as the build's include paths do.

Usage: check_includes.py [ROOT]  (ROOT defaults to the repository this script lives in).
Prints each violation and exits with 1 when there is one.
"""
import os
import re
import sys

FOLDERS = ("app", "boardview", "jumpers", "supporter", "platform", "driver")
ABOVE_PLATFORM = ("app", "boardview", "jumpers", "supporter")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def unit_of(path):
    """The unit a file belongs to: its path relative to the root, without the suffix."""
    return os.path.splitext(path)[0]


def source_files(root):
    for folder in FOLDERS:
        base = os.path.join(root, folder)
        for directory, _, names in os.walk(base):
            for name in sorted(names):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(directory, name), root)


def resolve(root, including, target):
    """The include's path relative to the root, or None when it is not a file of the tree."""
    for base in (os.path.dirname(including), ""):
        candidate = os.path.normpath(os.path.join(base, target))
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def read_includes(root):
    """Maps each file to the files of the tree it includes."""
    includes = {}
    for path in source_files(root):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        resolved = (resolve(root, path, target) for target in INCLUDE.findall(text))
        includes[path] = sorted({r for r in resolved if r is not None})
    return includes


def violations(root):
    includes = read_includes(root)
    found = []

    # Unit dependency graph, with the file pair that gives each edge for the message.
    edges = {}
    for path, targets in includes.items():
        for target in targets:
            a, b = unit_of(path), unit_of(target)
            if a != b:
                edges.setdefault((a, b), (path, target))
    for (a, b), (path, target) in sorted(edges.items()):
        if a < b and (b, a) in edges:
            back_path, back_target = edges[(b, a)]
            found.append(f"{a} and {b} include each other: {path} includes {target}, "
                         f"{back_path} includes {back_target}")

    for path, targets in sorted(includes.items()):
        if not path.startswith("platform" + os.sep):
            continue
        for target in targets:
            if target.split(os.sep, 1)[0] in ABOVE_PLATFORM:
                found.append(f"{path} includes {target}, above platform/")
    return found


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    found = violations(root)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include rule violation(s)", file=sys.stderr)
        return 1
    print("include structure: no mutual includes, platform/ includes nothing above it")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
