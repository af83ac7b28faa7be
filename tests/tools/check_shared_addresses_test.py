#!/usr/bin/env python3
"""Tests of tools/check_shared_addresses.py on small source trees."""
import contextlib
import importlib.util
import io
import pathlib
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # nothing written beside the sources
SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "tools" / "check_shared_addresses.py"
spec = importlib.util.spec_from_file_location("check_shared_addresses", SCRIPT)
check = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check)


class Tree:
    """A source tree in a temporary folder: {relative path: text}."""

    def __init__(self, files):
        self.dir = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.dir.name)
        for name, text in files.items():
            path = self.root / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)

    def __enter__(self):
        return self.root

    def __exit__(self, *exc):
        self.dir.cleanup()


class SharedAddressesTest(unittest.TestCase):
    # (case, files, the shared addresses found)
    CASES = [
        ("named in two files",
         {"port/a.cpp": "constexpr std::uint32_t kMode = 0x51F494;\n",
          "game/runtime/b.cpp": "constexpr std::uint32_t kGameMode = 0x51F494;\n"},
         [0x51F494]),
        ("used inline in two files",
         {"port/a.cpp": "mem.set16(0x51F4C8, 0);\n",
          "port/b.cpp": "if (mem.u16(0x51F4C8) == 4) return;\n"},
         [0x51F4C8]),
        ("the layout's name and a literal elsewhere",
         {"port/layout.h": "static constexpr std::uint32_t kChapter = 0x51F9D1;\n",
          "game/c.cpp": "mem.s8(0x51F9D1);\n"},
         [0x51F9D1]),
        ("spelt apart: case, leading zeros, suffix, digit separators",
         {"port/a.cpp": "f(0x51f494);\n",
          "port/b.h": "g(0x0051F494u);\n",
          "game/c.inc": "h(0x51'F494UL);\n"},
         [0x51F494]),
        ("the edges of work memory",
         {"port/a.cpp": "f(0x500000, 0x5FFFFF);\n", "game/b.cpp": "g(0x5fffff, 0x500000);\n"},
         [0x500000, 0x5FFFFF]),
        ("outside work memory",
         {"port/a.cpp": "f(0x4FFFFF, 0x600000, 0x1802000, 0x80018691);\n",
          "game/b.cpp": "g(0x4FFFFF, 0x600000, 0x1802000, 0x80018691);\n"},
         []),
        ("part of a longer literal or a name",
         {"port/a.cpp": "f(0x51F494);\n",
          "game/b.cpp": "g(0x51F4940, k0x51F494, 0x51F494'0);\n"},
         []),
        ("a file's private address used often",
         {"port/a.cpp": "f(0x51F494);\ng(0x51F494);\n", "game/b.cpp": "h(0x51F4C8);\n"},
         []),
        ("in comments and strings",
         {"port/a.cpp": "f(0x51F494);\n",
          "game/b.cpp": "// 0x51F494\n/* the mode\n   word 0x51F494 */\nlog(\"0x51F494\");\n"
                        "char c = 'x'; int n = 1'000;\n"},
         []),
        ("outside port/ and game/, or not a source file",
         {"port/a.cpp": "f(0x51F494);\n",
          "tests/port/a_test.cpp": "f(0x51F494);\n",
          "render/r.cpp": "f(0x51F494);\n",
          "game/notes.txt": "0x51F494\n"},
         []),
    ]

    def test_cases(self):
        for case, files, expected in self.CASES:
            with self.subTest(case), Tree(files) as root:
                self.assertEqual(list(check.shared_addresses(root)), expected)

    def test_report_names_files_and_lines_and_fails(self):
        files = {"port/a.cpp": "int x;\nf(0x51F494);\n",
                 "game/b.cpp": "g(0x51F494);\n\nh(0x51F494);\n",
                 "game/c.cpp": "k(0x543530);\n"}
        with Tree(files) as root:
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                status = check.main(["check", str(root)])
        self.assertEqual(status, 1)
        lines = out.getvalue().splitlines()
        self.assertEqual(lines[0], "0x51F494 is written in 2 files: port/a.cpp:2, game/b.cpp:1,3")
        self.assertEqual(len(lines), 2)
        self.assertIn("port/layout.h", lines[1])

    def test_clean_tree_passes_silently(self):
        with Tree({"port/a.cpp": "f(0x51F494);\n", "game/b.cpp": "g(A::kMode);\n"}) as root:
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                status = check.main(["check", str(root)])
        self.assertEqual((status, out.getvalue()), (0, ""))


if __name__ == "__main__":
    sys.exit(unittest.main())
