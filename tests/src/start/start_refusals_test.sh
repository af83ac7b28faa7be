#!/usr/bin/env bash
# `vesk` as a player starts it: the contradictions it refuses before it reads
# or writes anything, with their lines on both streams and their exit codes,
# and a headless test run that leaves the player's launcher.ini as it was.
# Usage: start_refusals_test.sh <vesk>
set -u
vesk=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# expect <exit> <stdout> <stderr> <args...>: run over an empty settings folder
# that must stay empty.
expect() {
  local want_code=$1 want_out=$2 want_err=$3
  shift 3
  local prefs="$work/prefs"
  rm -rf "$prefs" && mkdir -p "$prefs"
  VESK_PREF_DIR=$prefs "$vesk" "$@" >"$work/out" 2>"$work/err"
  local code=$?
  if [ "$code" -ne "$want_code" ]; then
    echo "vesk $*: exit $code, not $want_code"; failed=1
  fi
  if [ "$(cat "$work/out")" != "$want_out" ]; then
    echo "vesk $*: standard output:"; cat "$work/out"; failed=1
  fi
  # The start-up's report of the mods found comes before any refusal.
  if [ "$(grep -v '^INFO: \[mods\] ' "$work/err")" != "$want_err" ]; then
    echo "vesk $*: standard error:"; cat "$work/err"; failed=1
  fi
  if [ "$want_code" -eq 2 ] && [ -n "$(ls -A "$prefs")" ]; then
    echo "vesk $*: wrote into the settings folder:"; ls -la "$prefs"; failed=1
  fi
}

expect 2 "Keyfright 0 is not available in VR" \
  "Keyfright 0 is not available in VR (drop --vr, or drop --qwel)" --vr preview --typing
expect 2 "Online Co-op is not available in VR (single player only)" \
  "Online Co-op is not available in VR: VR is single player only (drop --vr, or drop --host / --join)" \
  --vr preview --host 47800
expect 2 "Online Co-op is not available in VR (single player only)" \
  "Online Co-op is not available in VR: VR is single player only (drop --vr, or drop --host / --join)" \
  --join lan --vr preview
expect 1 "" "--host and --join: one of them" --host 47800 --join lan
expect 1 "" "--export-models: which models? --model-ids <hex,hex,...>" --export-models "$work/models"
expect 1 "" "--diff-replay: $work/none/inputs.bin: missing or not VESKINP1" --diff-replay "$work/none"

# Without VESK_PREF_DIR the settings folder is the user's data folder; a
# headless run reads its launcher.ini and leaves it byte for byte.
data="$work/home/.local/share"
prefs="$data/vesk-rewrite/vesk"
mkdir -p "$prefs"
printf 'players=3\r\nlives=banana\nsubtitlesize=150\n' >"$prefs/launcher.ini"
cp "$prefs/launcher.ini" "$work/before.ini"
env -u VESK_PREF_DIR HOME="$work/home" XDG_DATA_HOME="$data" \
  "$vesk" --frames 0 --players 2 --subtitle-size 300 >/dev/null 2>&1
if ! cmp -s "$prefs/launcher.ini" "$work/before.ini"; then
  echo "a headless run changed launcher.ini:"; cat "$prefs/launcher.ini"; failed=1
fi
exit $failed
