#!/usr/bin/env bash
# The data checks on full-size synthetic files, as a reviewer runs them:
# check_fixture.sh DRIVER SOURCE_DIR REGIONS_WRITER
set -euo pipefail
driver=$1
src=$2
writer=$3
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

python3 "$src/tools/make_rom_fixture.py" "$t"

out=$("$driver" arcade "$t/roms" "$t/regions" "$t/arcade_table.tsv")
[ "$out" = "Arcade ROMs: all 29 match MAME's vesk (Revision A); regions built in $t/regions" ] || fail "first build: $out"
total=$(cat "$t"/regions/*.bin | wc -c)
[ "$total" = 103284736 ] || fail "regions hold $total bytes"
for f in "$t"/reference/*.bin; do cmp "$f" "$t/regions/$(basename "$f")" || fail "region $(basename "$f")"; done

out=$("$driver" arcade "$t/roms" "$t/regions" "$t/arcade_table.tsv")
[ "$out" = "Arcade ROMs: all 29 match MAME's vesk (Revision A) (checked before; 29 source file(s) unchanged)" ] \
  || fail "reuse: $out"
if command -v strace > /dev/null; then
  ASAN_OPTIONS=detect_leaks=0 strace -f -e trace=openat -o "$t/trace" "$driver" arcade "$t/roms" "$t/regions" "$t/arcade_table.tsv" > /dev/null
  ! grep -E "regions/.*O_(WRONLY|RDWR)" "$t/trace" || fail "a region was opened for writing on reuse"
fi

touch "$t/roms/mpr-19705.12"
out=$("$driver" arcade "$t/roms" "$t/regions" "$t/arcade_table.tsv")
[[ "$out" == *"regions built in"* ]] || fail "touch did not rebuild: $out"

mv "$t/roms/epr-19720.31" "$t/roms/sound-program.bin"
out=$("$driver" arcade "$t/roms" "$t/regions" "$t/arcade_table.tsv" --force)
[[ "$out" == *"regions built in"* ]] || fail "renamed set: $out"

cp "$t/roms/mpr-19704.11" "$t/roms/mpr-19705.12"
if out=$("$driver" arcade "$t/roms" "$t/regions" "$t/arcade_table.tsv"); then fail "swapped ROM accepted"; fi
grep -q '^WRONG   mpr-19705.12: .*(size 4194304, CRC-32 [0-9a-f]\{8\}); expected size 4194304, CRC-32' <<< "$out" \
  || fail "swapped ROM line: $out"
grep -q '^1 of 29 ROMs missing or different: ' <<< "$out" || fail "count line: $out"

out=$("$driver" pc "$t/pc" "$t/pc_files.tsv" "$t/pc_table.tsv")
expected="PC files: 156 of 156 match the 1998 PC release
Music (optional, not checked): 0 CD track(s) found (Music\\TrackNN.ogg)"
[ "$out" = "$expected" ] || fail "PC check: $out"
[ "$(wc -l < "$t/pc_files.tsv")" = 156 ] || fail "cache lines"
cut -f1 "$t/pc_files.tsv" | LC_ALL=C sort -c || fail "cache order"
if command -v strace > /dev/null; then
  ASAN_OPTIONS=detect_leaks=0 strace -f -e trace=openat -o "$t/trace" "$driver" pc "$t/pc" "$t/pc_files.tsv" "$t/pc_table.tsv" > /dev/null
  ! grep -E "$t/pc/(SOUND|ART|QARNE)" "$t/trace" || fail "the cached PC check opened a game file"
fi

[ "$(cmp -l "$t/eu/BIGGER.VMC" "$t/eu/US.VMC" | wc -l)" = 5 ] || fail "European fixture"
[ "$("$driver" fix-eu "$t/eu/BIGGER.VMC")" = fixed ] || fail "fix-eu"
cmp "$t/eu/BIGGER.VMC" "$t/eu/US.VMC" || fail "fixed file differs"
[ "$("$driver" fix-eu "$t/eu/BIGGER.VMC")" = unchanged ] || fail "second fix-eu"
# ROMs cut from given regions: the check builds those regions again, zero
# past the given files' ends.
"$writer" "$t/given"
python3 "$src/tools/make_rom_fixture.py" "$t/cut" --regions "$t/given" > /dev/null
out=$("$driver" arcade "$t/cut/roms" "$t/cut/regions" "$t/cut/arcade_table.tsv")
[ "$out" = "Arcade ROMs: all 29 match MAME's vesk (Revision A); regions built in $t/cut/regions" ] || fail "cut set: $out"
for f in "$t"/given/*.bin; do
  built="$t/cut/regions/$(basename "$f")"
  size=$(stat -c %s "$f")
  cmp -n "$size" "$f" "$built" || fail "cut region $(basename "$f")"
  [ "$(tail -c +"$((size + 1))" "$built" | tr -d '\0' | wc -c)" = 0 ] || fail "cut region $(basename "$f") past its end"
done
for r in copro_data audiocpu samples; do
  [ "$(tr -d '\0' < "$t/cut/regions/$r.bin" | wc -c)" = 0 ] || fail "region $r without a file is not zeros"
done
echo "data checks on the fixture: all passed"
