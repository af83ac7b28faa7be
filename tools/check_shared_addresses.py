#!/usr/bin/env python3
"""Checks that every address of work memory (0x500000-0x5FFFFF) written as a
hexadecimal literal in the game logic (port/) or its host (game/) appears in
one file only. An address that two files use is named once, in port/layout.h
or a subsystem's layout header, and the files use the name.

    tools/check_shared_addresses.py [ROOT]

ROOT is the source tree (by default the one holding this script). Lists each
address written in more than one file, with the files and lines, and exits 1;
exits 0 when there is none."""
import pathlib
import re
import sys

FOLDERS = ("port", "game")
SUFFIXES = (".h", ".cpp", ".inc")
WORK_MEMORY = range(0x500000, 0x600000)

# Comments and string and character literals hide what they hold; a number
# is taken whole, with its digit separators, so that the tail of a longer
# literal or a name never counts.
TOKEN = re.compile(
    r"""//[^\n]*
      | /\*.*?\*/
      | "(?:\\.|[^"\\\n])*"
      | (?P<number>(?<![\w.])0[xX](?P<digits>[0-9A-Fa-f](?:'?[0-9A-Fa-f])*)\w*)
      | (?<![\w.])\d[\w.']*
      | '(?:\\.|[^'\\\n])+'
    """,
    re.VERBOSE | re.DOTALL,
)


def addresses(text):
    """The work-memory addresses written in a file's text, with their lines."""
    for m in TOKEN.finditer(text):
        if m.group("number") is None:
            continue
        value = int(m.group("digits").replace("'", ""), 16)
        if value in WORK_MEMORY:
            yield value, text.count("\n", 0, m.start()) + 1


def source_files(root):
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in SUFFIXES and path.is_file():
                yield path


def shared_addresses(root):
    """{address: {file: [lines]}} for each address written in two files or more."""
    uses = {}
    for path in source_files(root):
        name = path.relative_to(root).as_posix()
        text = path.read_text(encoding="utf-8", errors="replace")
        for value, line in addresses(text):
            uses.setdefault(value, {}).setdefault(name, []).append(line)
    return {a: files for a, files in sorted(uses.items()) if len(files) > 1}


def main(argv):
    root = pathlib.Path(argv[1] if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    shared = shared_addresses(root)
    for address, files in shared.items():
        where = ", ".join(f"{f}:{','.join(map(str, lines))}" for f, lines in files.items())
        print(f"0x{address:06X} is written in {len(files)} files: {where}")
    if shared:
        print(f"{len(shared)} work-memory addresses are written in more than one file of "
              f"{' or '.join(f + '/' for f in FOLDERS)}; name each once in port/layout.h "
              "(or a subsystem's layout header) and use the name.")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
