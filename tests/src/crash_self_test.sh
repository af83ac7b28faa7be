#!/usr/bin/env bash
# The game's crash self-test as a player runs it: with VESK_CRASH_TEST=1 the
# program ends by SIGSEGV and leaves a crash report in its settings folder.
# Usage: crash_self_test.sh <vesk>
set -u
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
VESK_PREF_DIR=$folder VESK_CRASH_TEST=1 "$1"
status=$?
if [ "$status" -ne $((128 + $(kill -l SEGV))) ]; then
  echo "vesk ended with status $status, not by SIGSEGV"
  exit 1
fi
reports=("$folder"/crash-*.txt)
if [ ! -f "${reports[0]}" ]; then
  echo "no crash report in the settings folder:"
  ls -la "$folder"
  exit 1
fi
if ! grep -qx "signal $(kill -l SEGV) (segmentation fault) at (nil)" "${reports[0]}"; then
  echo "the report does not name the fault:"
  cat "${reports[0]}"
  exit 1
fi
