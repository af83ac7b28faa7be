#!/usr/bin/env bash
# `vesk --version` starts light: nothing heavy runs before main, so the
# median of ten runs stays well under the bound (wide enough for a loaded
# machine; the start-up benchmark reports the figure itself).
# Usage: version_time_test.sh <vesk> [bound in ms]
set -u
vesk=$1
bound_us=$(( ${2:-25} * 1000 ))
# It loads no SDL: the SDL3 layer loads SDL2 (and the dozens of libraries
# SDL2 needs) on its first call.
if LD_DEBUG=libs "$vesk" --version 2>&1 >/dev/null | grep -q 'libSDL2'; then
  echo "vesk --version loads SDL2"
  exit 1
fi
times=()
for _ in 1 2 3 4 5 6 7 8 9 10; do
  start=${EPOCHREALTIME/./}
  "$vesk" --version >/dev/null || { echo "vesk --version failed"; exit 1; }
  end=${EPOCHREALTIME/./}
  times+=($(( end - start )))
done
mapfile -t sorted < <(printf '%s\n' "${times[@]}" | sort -n)
median=$(( (sorted[4] + sorted[5]) / 2 ))
echo "vesk --version: median ${median} us of ten runs (${sorted[*]})"
if [ "$median" -gt "$bound_us" ]; then
  echo "slower than $(( bound_us / 1000 )) ms"
  exit 1
fi
