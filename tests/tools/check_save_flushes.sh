#!/usr/bin/env bash
# A save of launcher.ini as strace sees the system calls: the new file, then
# its folder, flushed before the rename, and the folder again after it.
# check_save_flushes.sh STRACE TEST_GAME
set -euo pipefail
strace=$1
tests=$2
trace=$(mktemp)
trap 'rm -f "$trace"' EXIT
# LeakSanitizer cannot run under a tracer.
ASAN_OPTIONS=detect_leaks=0 "$strace" -y -e trace=fsync,rename -o "$trace" "$tests" \
  --gtest_filter=LauncherIniWrite.AFailedSaveIsLoggedAndKeepsTheOldFile > /dev/null
# The good save of that test, into the folder "other".
if ! grep -Pzq 'fsync\(\d+</[^>]*/other/launcher\.ini\.new>\) += 0\nfsync\(\d+</[^>]*/other>\) += 0\nrename\("[^"]*/other/launcher\.ini\.new", "[^"]*/other/launcher\.ini"\) += 0\nfsync\(\d+</[^>]*/other>\) += 0\n' "$trace"; then
  echo "FAILED: no flushed save in the trace:"
  cat "$trace"
  exit 1
fi
