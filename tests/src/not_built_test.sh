#!/usr/bin/env bash
# `vesk --check-files` in a build without the file check: its message on
# standard error, nothing checked, exit code 1, no log in the settings folder.
# Usage: not_built_test.sh <vesk>
set -u
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
err=$(VESK_PREF_DIR=$folder "$1" --check-files 2>&1 >/dev/null)
status=$?
# The start-up's report of the mods found comes before the message.
err=$(grep -v '^INFO: \[mods\] ' <<<"$err")
if [ "$status" -ne 1 ]; then
  echo "vesk --check-files ended with $status, not 1"
  exit 1
fi
if [ "$err" != "--check-files is not in this build" ]; then
  echo "unexpected message: $err"
  exit 1
fi
if [ -n "$(ls -A "$folder")" ]; then
  echo "the settings folder is not empty:"
  ls -la "$folder"
  exit 1
fi
