#!/usr/bin/env python3
"""Checks that the rooms of the game's entry and the libraries beneath them
include one way. Each folder of src/ with a CMakeLists.txt (but the viewer)
is a room and a library; a file of a room includes headers of its own room
and of the rooms its CMakeLists.txt links (vesk_entry_<room>), never a room
above it, the viewer or the wiring at the top of src/. Each folder outside
src/ whose CMakeLists.txt makes a library (vesk_library(<name> DEPS ...))
is a library down to its sub-folders that make their own; a file of one
includes headers of its own library and of the libraries it links, directly
or through them, never of another library.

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
LIBRARY = re.compile(r"\bvesk_library\(\s*(\w+)([^)]*)\)")
ANY_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
DEP = re.compile(r"\bvesk_(\w+)")
# Folders that hold no library of the house.
NOT_LIBRARIES = ("src", "tests", "bench", "fuzz", "build", "tools", "scripts", "docs", "cmake")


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


def libraries_of(root):
    """{library: (its folder, the libraries it links)}."""
    found = {}
    for lists in sorted(root.rglob("CMakeLists.txt")):
        folder = lists.parent
        if folder == root or folder.relative_to(root).parts[0] in NOT_LIBRARIES:
            continue
        match = LIBRARY.search(lists.read_text())
        if match:
            found[match.group(1)] = (folder, set(DEP.findall(match.group(2))))
    return found


def library_wrong_way(root):
    """Each include of a library's file of a library it does not link:
    (file, line, text)."""
    libraries = libraries_of(root)

    def owner(path):
        # The library of the deepest folder holding the path.
        best = None
        for name, (folder, _) in libraries.items():
            if folder in path.parents and (best is None or len(folder.parts) > len(libraries[best][0].parts)):
                best = name
        return best

    def linked(name, seen):
        for dep in libraries[name][1]:
            if dep in libraries and dep not in seen:
                seen.add(dep)
                linked(dep, seen)
        return seen

    found = []
    for name, (folder, _) in libraries.items():
        below = linked(name, set())
        for path in sorted(folder.rglob("*")):
            if path.suffix not in SUFFIXES or owner(path) != name:
                continue
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                match = ANY_INCLUDE.match(line)
                if not match or not (root / match.group(1)).exists():
                    continue
                other = owner(root / match.group(1))
                if other is None or other == name or other in below:
                    continue
                found.append((path.relative_to(root).as_posix(), number,
                              f"includes {match.group(1)} (vesk_{name} does not link vesk_{other})"))
    return found


def main(argv):
    root = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parents[1]
    if not rooms_of(root):
        print(f"no rooms under {root}/src", file=sys.stderr)
        return 1
    found = wrong_way(root) + library_wrong_way(root)
    for file, number, text in found:
        print(f"{file}:{number}: {text}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
