#!/usr/bin/env bash
# The setup window's peak memory beside the smallest GL windows: vesk's first
# screen (an empty settings folder: the setup window) kept open 5 s, a bare
# SDL2 + GL window, and one that shows a picture of the setup page's size,
# side by side on one X display, their peaks as /usr/bin/time -v reports
# them. The setup window may cost at most 1.2 times the picture window (it
# costs 1.12 to 1.14 here; a compiled overlay program per HUD layer again
# would cost 1.3): on Mesa's software driver any GL-drawn picture pays for the
# driver's shader compiler and code for the draw, which the bare window never
# loads.
# Usage: setup_memory_test.sh <vesk> <minimal_gl_window> [sanitized]
set -u
vesk=$1
minimal=$2
if [ "${3:-}" = sanitized ]; then
  echo "skipped: peak memory means nothing beside the sanitizers' shadow memory (an optimised build measures it)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/prefs" "$work/home"

# run <name> <command...>: the command under GNU time, its report, output
# and exit code kept under the name. Every program compiles its shaders
# anew, as on a first start: Mesa's shader cache is off.
run() {
  local name=$1
  shift
  HOME=$work/home XDG_CACHE_HOME=$work/home/.cache VESK_PREF_DIR=$work/prefs MESA_SHADER_CACHE_DISABLE=true \
    /usr/bin/time -v -o "$work/$name.time" "$@" >"$work/$name.out" 2>&1
  echo $? >"$work/$name.code"
}

# peak <name> <expected exit>: the run's maximum resident set in kB.
peak() {
  local name=$1 want=$2 code
  code=$(cat "$work/$name.code")
  if [ "$code" -ne "$want" ]; then
    echo "$name: exit $code, not $want" >&2
    cat "$work/$name.out" >&2
    return 1
  fi
  sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$work/$name.time"
}

# The three side by side; the setup window must still be open when its 5 s
# are up (timeout's 124).
run setup timeout -s TERM -k 10 5 "$vesk" &
run bare timeout -k 10 30 "$minimal" 5 &
run picture timeout -k 10 30 "$minimal" 5 --picture &
wait
setup=$(peak setup 124) || exit 1
if ! grep -q '^INFO: setup window on ' "$work/setup.out"; then
  echo "vesk did not show the setup window:" >&2
  cat "$work/setup.out" >&2
  exit 1
fi
bare=$(peak bare 0) || exit 1
picture=$(peak picture 0) || exit 1

mib() { awk -v k="$1" 'BEGIN { printf "%.1f MiB", k / 1024 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "setup window: $(mib "$setup") peak"
echo "bare SDL2 + GL window: $(mib "$bare") ($(ratio "$setup" "$bare") x)"
echo "GL window showing one picture: $(mib "$picture") ($(ratio "$setup" "$picture") x)"
if [ $((setup * 100)) -gt $((picture * 120)) ]; then
  echo "the setup window's peak is above 1.2 times the picture window's" >&2
  exit 1
fi
