#!/usr/bin/env bash
# The arcade data check's digest switch as `vesk --check-files` shows it:
# without VESK_ARCADE_DIGESTS the built-in table refuses a synthetic set; with
# the synthetic set's own table (tools/make_rom_fixture.py) the set passes and
# the run logs where its digests came from; regions built against that table
# vouch for nothing once the switch is off; a table that cannot be used ends
# the start with its reason and checks nothing.
# Usage: digest_switch_test.sh <vesk> <source folder>
set -u
vesk=$1
top=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

python3 "$top/tools/make_rom_fixture.py" "$work/fixture" >/dev/null || { echo "make_rom_fixture.py failed"; exit 1; }
table="$work/fixture/arcade_table.tsv"

# check NAME [VESK_ARCADE_DIGESTS value]: the file check of the fixture in one
# settings folder; its output in $work/NAME, its exit code in $code.
check() {
  local name=$1
  shift
  env "$@" VESK_PREF_DIR="$work/prefs" "$vesk" --check-files --arcade "$work/fixture/roms" \
    --pc "$work/fixture/pc" >"$work/$name" 2>&1
  code=$?
}

check built-in
[ "$code" = 1 ] || fail "the built-in table: exit $code"
grep -q '^29 of 29 ROMs missing or different: ' "$work/built-in" || fail "the built-in table took the synthetic set"
grep -q 'data check: digests from' "$work/built-in" && fail "a run without the switch names a digest table"

check switched VESK_ARCADE_DIGESTS="$table"
[ "$code" = 0 ] || fail "the synthetic table: exit $code: $(tail -n 3 "$work/switched")"
grep -q "data check: digests from $table\$" "$work/switched" || fail "no start-up line naming the table"
grep -qx "Arcade ROMs: all 29 match MAME's vesk (Revision A); regions built in $work/prefs/arcade_regions" \
  "$work/switched" || fail "the synthetic set did not pass with its table"
grep -qx 'arcade: OK, PC: OK' "$work/switched" || fail "no verdict line"

# The regions built with the synthetic table are there: the built-in table
# still refuses the set.
check after
[ "$code" = 1 ] || fail "the built-in table after a switched run: exit $code"
grep -q '^29 of 29 ROMs missing or different: ' "$work/after" || fail "the regions of a switched run vouched for the set"

# Tables that cannot be used: the start ends naming the fault; nothing is checked.
mkdir "$work/folder"
sed '3d' "$table" >"$work/short.tsv"
sed '2s/\t[0-9a-f]\{8\}\t/\tnothex!!\t/' "$table" >"$work/crc.tsv"
while IFS='|' read -r file reason; do
  rm -rf "$work/prefs"
  check bad VESK_ARCADE_DIGESTS="$file"
  [ "$code" = 1 ] || fail "$file: exit $code"
  grep -qF "data check: the digest table $file$reason" "$work/bad" || fail "$file: $(cat "$work/bad")"
  grep -q 'Arcade ROMs\|arcade: ' "$work/bad" && fail "$file: the set was checked all the same"
done <<TABLES
$work/none.tsv| cannot be read
$work/folder| cannot be read
$work/short.tsv, line 3: epr-19694.13 where the set has epr-19697a.16
$work/crc.tsv, line 2: epr-19696a.15: the CRC-32 is not 8 hexadecimal digits
TABLES
check empty VESK_ARCADE_DIGESTS=
[ "$code" = 1 ] && grep -q 'data check: VESK_ARCADE_DIGESTS names no file' "$work/empty" || fail "an empty switch: $code"
exit $failed
