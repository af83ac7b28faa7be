#!/usr/bin/env bash
# `vesk --version` starts light: nothing heavy runs before main, and it loads
# no SDL (the SDL3 layer loads SDL2, and the dozens of libraries SDL2 needs,
# on its first call). How long it takes is bench/startup_bench.cpp's to
# report, against /bin/true in the same run.
# Usage: version_light_test.sh <vesk>
set -u
vesk=$1
"$vesk" --version >/dev/null || { echo "vesk --version failed"; exit 1; }
if LD_DEBUG=libs "$vesk" --version 2>&1 >/dev/null | grep -q 'libSDL2'; then
  echo "vesk --version loads SDL2"
  exit 1
fi
