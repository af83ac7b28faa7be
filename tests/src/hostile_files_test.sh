#!/usr/bin/env bash
# `vesk` over a player's damaged or hostile files, as a player runs it: each
# case ends within its time, with its exit code and its line, and leaves no
# crash report.
#   - regions of random bytes: the game halts during the boot (exit 1);
#   - an installed copy whose data/ links to a folder outside it: the
#     uninstall removes the copy's files and the link, not what it leads to;
#   - a folder in the place of Steam's shortcut file: "cannot read" (exit 1);
#   - a QARNE.EXE whose resource directories lead back to the root: the
#     window opens without its icon, at once.
# Usage: hostile_files_test.sh <vesk> <source dir>
set -u
vesk=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

# run <name> <seconds> <args...>: vesk over a settings folder of its own;
# its exit code in $code, its output in $work/<name>.out.
run() {
  local name=$1 seconds=$2
  shift 2
  mkdir -p "$work/prefs-$name"
  VESK_PREF_DIR="$work/prefs-$name" timeout "$seconds" "$vesk" "$@" >"$work/$name.out" 2>&1
  code=$?
  if [ "$code" -eq 124 ]; then fail "$name: still running after $seconds s"; fi
  if ls "$work/prefs-$name"/crash-*.txt >/dev/null 2>&1 || grep -q '^CRASH: ' "$work/$name.out"; then
    fail "$name: a crash report:"; cat "$work/$name.out"
  fi
}

# The boot over regions of random bytes.
python3 "$src/tools/make_rom_fixture.py" "$work/fixture" >/dev/null
run boot 60 --regions "$work/fixture/reference" --pc "$work/fixture/pc" --no-title --frames 600
[ "$code" -eq 1 ] || fail "boot: exit $code, not 1"
[ "$(grep -c '^the game stopped during the boot: debug_halt in ' "$work/boot.out")" -eq 1 ] \
  || { fail "boot: no line naming the halt:"; cat "$work/boot.out"; }
rm -rf "$work/fixture"

# The uninstall of a copy whose data/ leads outside it.
copy="$work/copy"
mkdir -p "$copy/bin" "$work/victim/arcade"
cp "$vesk" "$copy/bin/vesk"
echo package >"$copy/vesk_package.txt"
echo "the player's" >"$work/victim/arcade/maincpu.bin"
ln -s "$work/victim" "$copy/data"
printf 'version=1\nfile=bin/vesk\ndata=data/arcade/maincpu.bin\n' >"$copy/vesk_install.txt"
vesk=$copy/bin/vesk run uninstall 10 --uninstall --yes
[ "$code" -eq 0 ] || { fail "uninstall: exit $code"; cat "$work/uninstall.out"; }
[ "$(cat "$work/victim/arcade/maincpu.bin" 2>/dev/null)" = "the player's" ] || fail "uninstall: the file outside went"
[ ! -e "$copy/bin/vesk" ] || fail "uninstall: the copy's program is still there"
[ ! -L "$copy/data" ] || fail "uninstall: the link data/ is still there"

# A folder in the place of Steam's shortcut file.
mkdir -p "$work/steam/shortcuts.vdf"
run steam_folder 10 --add-to-steam --steam-test-vdf "$work/steam/shortcuts.vdf" --steam-grid-out "$work/grid"
[ "$code" -eq 1 ] || fail "steam_folder: exit $code, not 1"
grep -qx "cannot read $work/steam/shortcuts.vdf (left as it is)" "$work/steam_folder.out" \
  || { fail "steam_folder: no \"cannot read\" line:"; cat "$work/steam_folder.out"; }

# A program file whose icon group names images of a type whose 511
# directories all lead back to the root: read naively, each image is
# 511 x 511 x 512 entry reads. The window's icon is looked for in it as the
# window opens; a key script quits.
mkdir -p "$work/pc"
python3 - "$work/pc/QARNE.EXE" <<'EOF'
import struct, sys
pe, raw, va = 0x80, 0x200, 0x10000000
group, names, data, bits = 16 + 8 * 512, 16 + 8 * 512 + 24, 16 + 8 * 512 + 48, 16 + 8 * 512 + 64
icon = struct.pack("<BBBBHHIH", 32, 32, 0, 0, 1, 32, 1000, 3)
tree = bytearray(bits) + struct.pack("<HHH", 0, 1, 4) + icon * 4
struct.pack_into("<H", tree, 14, 512)
struct.pack_into("<II", tree, 16, 14, 0x80000000 | group)
for i in range(1, 512):
    struct.pack_into("<II", tree, 16 + 8 * i, 3, 0x80000000)
struct.pack_into("<HII", tree, group + 14, 1, 1, 0x80000000 | names)
struct.pack_into("<HII", tree, names + 14, 1, 0x409, data)
struct.pack_into("<II", tree, data, va + bits, 6 + 14 * 4)
b = bytearray(raw)
b[0:2] = b"MZ"
struct.pack_into("<I", b, 0x3C, pe)
b[pe:pe + 4] = b"PE\0\0"
struct.pack_into("<HH", b, pe + 4, 0x14C, 1)
struct.pack_into("<H", b, pe + 20, 224)
struct.pack_into("<H", b, pe + 24, 0x10B)
struct.pack_into("<I", b, pe + 136, va)
struct.pack_into("<IIII", b, pe + 24 + 224 + 8, len(tree), va, len(tree), raw)
open(sys.argv[1], "wb").write(bytes(b + tree))
EOF
# Mesa's offscreen driver keeps allocations to the end: no leak check here.
ASAN_OPTIONS=detect_leaks=0 VESK_KEYS=5:quit run window_icon 10 --pc "$work/pc" --no-launcher
[ "$code" -lt 124 ] || fail "window_icon: exit $code"
grep -q '^INFO: window (start): ' "$work/window_icon.out" \
  || { fail "window_icon: no window:"; cat "$work/window_icon.out"; }
exit $failed
