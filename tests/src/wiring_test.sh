#!/usr/bin/env bash
# The program's wiring as `vesk` itself runs it: VESK_WIRING_REPORT prints
# every hook record with its count of bound slots and exits 0, naming no
# slot that the wiring leaves empty without a reason; --export-sounds over a
# synthetic ROM set runs the sound export, not a "not in this build" line;
# and no product source says "not in this build".
# Usage: wiring_test.sh <vesk> <source folder>
set -u
vesk=$1
top=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

VESK_PREF_DIR="$work/prefs" VESK_WIRING_REPORT=1 "$vesk" >"$work/report" 2>"$work/err"
code=$?
if [ "$code" -ne 0 ]; then
  echo "VESK_WIRING_REPORT: exit $code"; cat "$work/err"; failed=1
fi
if ! grep -q '^GameHooks: [0-9]* of [0-9]* slots bound$' "$work/report"; then
  echo "VESK_WIRING_REPORT: no GameHooks line:"; cat "$work/report"; failed=1
fi
if grep ' is not bound$' "$work/report"; then
  echo "VESK_WIRING_REPORT: the slots above are empty and the wiring's table does not name them"; failed=1
fi

python3 "$top/tools/make_rom_fixture.py" "$work/fixture" >/dev/null || { echo "make_rom_fixture.py failed"; exit 1; }
mkdir -p "$work/sounds"
VESK_PREF_DIR="$work/prefs" "$vesk" --export-sounds "$work/sounds" "$work/fixture/roms" >"$work/out" 2>&1
if grep 'not in this build' "$work/out"; then
  echo "--export-sounds: the line above"; failed=1
fi
if ! grep -q '^export sounds: [0-9]* file(s)$' "$work/out"; then
  echo "--export-sounds: no closing line:"; tail -n 5 "$work/out"; failed=1
fi

# No product source says "not in this build": every part is bound.
texts=$(cd "$top" && grep -rnF 'not in this build' src game util port render lang audio net vr steam assets)
if [ -n "$texts" ]; then
  echo "the product still says \"not in this build\":"
  echo "$texts"
  failed=1
fi
exit $failed
