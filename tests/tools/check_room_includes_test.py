#!/usr/bin/env python3
"""Tests of tools/check_room_includes.py on small source trees."""
import importlib.util
import pathlib
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # nothing written beside the sources
SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "tools" / "check_room_includes.py"
spec = importlib.util.spec_from_file_location("check_room_includes", SCRIPT)
check = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check)

# Two rooms, "top" linking "low", and the wiring at the top of src/.
ROOMS = {
    "src/low/CMakeLists.txt": "vesk_library(entry_low DEPS vesk_game)\n",
    "src/top/CMakeLists.txt": "vesk_library(entry_top DEPS vesk_entry_low vesk_game)\n",
    "src/low/a.h": "#pragma once\n",
    "src/top/b.h": "#pragma once\n",
    "src/program.h": "#pragma once\n",
}


def check_cases(test, cases, tree, found):
    """Each case's file added to the tree: `found` lists its wrong-way
    includes, and the check exits 1 on them, 0 on none."""
    for case, name, text, expected in cases:
        with test.subTest(case), tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            for path, body in {**tree, name: text}.items():
                (root / path).parent.mkdir(parents=True, exist_ok=True)
                (root / path).write_text(body)
            test.assertEqual(found(root), expected)
            test.assertEqual(check.main(["check", str(root)]), 1 if expected else 0)


class RoomIncludesTest(unittest.TestCase):
    # (case, the file's path, its text, the includes found the wrong way)
    CASES = [
        ("its own room", "src/low/c.cpp", '#include "src/low/a.h"\n', []),
        ("a linked room below", "src/top/c.cpp", '#include "src/low/a.h"\n#include "game/x.h"\n', []),
        ("a room above", "src/low/c.h", '#include <string>\n#include "src/top/b.h"\n',
         [("src/low/c.h", 2, "includes src/top/b.h (low does not link top)")]),
        ("the wiring", "src/top/d/c.cpp", '#include "src/program.h"\n',
         [("src/top/d/c.cpp", 1, "includes src/program.h (the wiring at the top of src/ is above every room)")]),
        ("the viewer", "src/top/c.cpp", '#include "src/viewer/v.h"\n',
         [("src/top/c.cpp", 1, "includes src/viewer/v.h (viewer is not a room below top)")]),
    ]

    def test_cases(self):
        check_cases(self, self.CASES, ROOMS, check.wrong_way)


# Three libraries: "top" links "mid", which links "low"; "mid/sub" is a
# library of its own inside mid's folder, linking only "low".
LIBRARIES = {
    "low/CMakeLists.txt": "vesk_library(low DEPS vesk_util)\n",
    "mid/CMakeLists.txt": "add_subdirectory(sub)\nvesk_library(mid DEPS vesk_sub\n  vesk_low)\n",
    "mid/sub/CMakeLists.txt": "vesk_library(sub DEPS vesk_low)\n",
    "top/CMakeLists.txt": "vesk_library(top DEPS vesk_mid)\n",
    "low/l.h": "#pragma once\n",
    "mid/m.h": "#pragma once\n",
    "mid/sub/s.h": "#pragma once\n",
    "top/t.h": "#pragma once\n",
    "tests/CMakeLists.txt": "vesk_library(tests DEPS vesk_top)\n",
}


class LibraryIncludesTest(unittest.TestCase):
    # (case, the file's path, its text, the includes found the wrong way)
    CASES = [
        ("its own library", "mid/c.cpp", '#include "mid/m.h"\n#include "mid/sub/s.h"\n', []),
        ("through a linked library", "top/c.cpp", '#include "low/l.h"\n#include "mid/sub/s.h"\n', []),
        ("a header outside the tree", "low/c.cpp", '#include "SDL3/SDL.h"\n#include <vector>\n', []),
        ("a library above", "low/c.cpp", '#include "top/t.h"\n',
         [("low/c.cpp", 1, "includes top/t.h (vesk_low does not link vesk_top)")]),
        ("the folder around a library of its own", "mid/sub/c.h", '#include <string>\n#include "mid/m.h"\n',
         [("mid/sub/c.h", 2, "includes mid/m.h (vesk_sub does not link vesk_mid)")]),
        ("the tests are no library", "tests/x_test.cpp", '#include "top/t.h"\n#include "low/l.h"\n', []),
    ]

    def test_cases(self):
        check_cases(self, self.CASES, {**ROOMS, **LIBRARIES}, check.library_wrong_way)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
