#!/usr/bin/env python3
"""Checks that the rooms of the game's entry include one way. Each folder of
src/ with a CMakeLists.txt (but the viewer) is a room and a library; a file
of a room includes headers of its own room and of the rooms its
CMakeLists.txt links (vesk_entry_<room>), never a room above it, the viewer
or the wiring at the top of src/.

    tools/check_room_includes.py [ROOT]

ROOT is the source tree (by default the one holding this script). Lists each
include that runs the wrong way, with its file and line, and exits 1; exits
0 when there is none."""
import pathlib
import re
import sys

SUFFIXES = (".h", ".cpp", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s+"src/([^"]+)"')
LINKED = re.compile(r"\bvesk_entry_(\w+)")


def rooms_of(root):
    """{room: the rooms it links}."""
    src = root / "src"
    return {d.name: set(LINKED.findall((d / "CMakeLists.txt").read_text()))
            for d in sorted(src.iterdir())
            if d.is_dir() and d.name != "viewer" and (d / "CMakeLists.txt").exists()}


def wrong_way(root):
    """Each include that leaves its room the wrong way: (file, line, text)."""
    rooms = rooms_of(root)
    found = []
    for room, linked in rooms.items():
        for path in sorted((root / "src" / room).rglob("*")):
            if path.suffix not in SUFFIXES:
                continue
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = match.group(1)
                other = target.split("/")[0] if "/" in target else None
                if other == room or other in linked:
                    continue
                if other in rooms:
                    why = f"{room} does not link {other}"
                elif other is None:
                    why = "the wiring at the top of src/ is above every room"
                else:
                    why = f"{other} is not a room below {room}"
                found.append((path.relative_to(root).as_posix(), number, f"includes src/{target} ({why})"))
    return found


def main(argv):
    root = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parents[1]
    if not rooms_of(root):
        print(f"no rooms under {root}/src", file=sys.stderr)
        return 1
    found = wrong_way(root)
    for file, number, text in found:
        print(f"{file}:{number}: {text}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
