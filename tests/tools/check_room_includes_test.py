#!/usr/bin/env python3
"""Tests of tools/check_room_includes.py on small source trees."""
import importlib.util
import pathlib
import sys
import tempfile
import unittest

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
        for case, name, text, expected in self.CASES:
            with self.subTest(case), tempfile.TemporaryDirectory() as folder:
                root = pathlib.Path(folder)
                for path, body in {**ROOMS, name: text}.items():
                    (root / path).parent.mkdir(parents=True, exist_ok=True)
                    (root / path).write_text(body)
                self.assertEqual(check.wrong_way(root), expected)
                self.assertEqual(check.main(["check", str(root)]), 1 if expected else 0)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
