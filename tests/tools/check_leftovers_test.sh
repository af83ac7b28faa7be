#!/usr/bin/env bash
# check_leftovers_test.sh CHECK: scripts/check-leftovers on a home folder and
# a git checkout of its own. A run that leaves both as they were passes;
# each file a run leaves in the player's folders or the tree fails the check,
# named; the caches and the build folder are no leftovers.
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# A fresh home (neither .local/share nor .config there yet) and a checkout
# that ignores its cache/ folder. Each case lists before its files appear.
fresh() {
  rm -rf "$work/home" "$work/tree" "$work/lists"
  mkdir -p "$work/home" "$work/tree"
  git -C "$work/tree" init -q
  printf '/build/\n/cache/\n' >"$work/tree/.gitignore"
  echo one >"$work/tree/kept.txt"
  git -C "$work/tree" add .
  git -C "$work/tree" -c user.name=t -c user.email=t@t commit -qm fixture
}
step() { (cd "$work/tree" && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$work/home" "$check" "$1" "$work/lists"); }

# name | files the run leaves (relative to the work folder) | what the check names, empty for a pass
cases=(
  "nothing left||"
  "the settings folder's cache|home/.local/share/vesk-rewrite/vesk/pc_files.tsv|$work/home/.local/share/vesk-rewrite/vesk/pc_files.tsv"
  "a config file|home/.config/pulse/cookie|$work/home/.config/pulse/cookie"
  "the build tools' caches|home/.cache/ccache/0/a home/.cache/mesa_shader_cache/b|"
  "the build folder|tree/build/tests/output/hud_frames/a.png|"
  "a review frame in the tree|tree/tests/hud_frames/a.png|?? tests/hud_frames/a.png"
  "an ignored folder in the tree|tree/cache/pc_files.tsv|!! cache/pc_files.tsv"
  "a changed file of the tree|tree/kept.txt|M kept.txt"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name files named <<<"$row"
  fresh
  step before || fail "$name: the listing before ended with $?"
  for f in $files; do
    mkdir -p "$(dirname "$work/$f")"
    echo two >>"$work/$f"
  done
  out=$(step after)
  rc=$?
  if [ -z "$named" ]; then
    [ $rc -eq 0 ] || fail "$name: ended with $rc: $out"
  else
    [ $rc -eq 1 ] || fail "$name: ended with $rc, not 1"
    grep -qF -- "$named" <<<"$out" || fail "$name: does not name $named: $out"
  fi
done

# The player's folders already there before the run: only what is new counts.
fresh
mkdir -p "$work/home/.config/ccache" "$work/home/.local/share/vesk-rewrite/vesk"
echo kept >"$work/home/.config/ccache/ccache.conf"
step before || fail "existing folders: the listing before ended with $?"
echo more >>"$work/home/.config/ccache/ccache.conf"
mkdir "$work/home/.local/share/vesk-rewrite/vesk/screenshots"
out=$(step after)
[ $? -eq 1 ] || fail "existing folders: a new folder passed"
[ "$(grep -c "^  " <<<"$out")" = 1 ] || fail "existing folders: names more than the new folder: $out"
grep -qF "$work/home/.local/share/vesk-rewrite/vesk/screenshots" <<<"$out" ||
  fail "existing folders: does not name the new folder: $out"

exit $failed
