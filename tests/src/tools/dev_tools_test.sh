#!/usr/bin/env bash
# The developer tools as a script runs them: each one's last line and exit
# code, in a settings folder of the test's own.
# Usage: dev_tools_test.sh <vesk>
set -u
vesk=$1
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
export VESK_PREF_DIR=$t/settings
mkdir -p "$VESK_PREF_DIR" "$t/roms" "$t/pc"
failed=0

# expect <exit code> <last line> <command...>
expect() {
  local code=$1 last=$2
  shift 2
  local out status
  out=$("$@" 2>/dev/null)
  status=$?
  if [ "$status" -ne "$code" ]; then
    echo "$*: ended with $status, not $code"
    failed=1
  fi
  if [ "$(tail -n 1 <<<"$out")" != "$last" ]; then
    echo "$*: last line '$(tail -n 1 <<<"$out")', not '$last'"
    failed=1
  fi
}

expect 0 "pace check: passed" "$vesk" --pace-check
[ "$("$vesk" --pace-check | grep -c '^pace: display ')" = 12 ] || { echo "not 12 pace lines"; failed=1; }
expect 0 "aim area test: 0 failed" "$vesk" --aim-area-test
# Options after a tool that runs inside the option loop are not read.
expect 0 "aim area test: 0 failed" "$vesk" --aim-area-test --no-such-option
expect 1 "arcade: FAILED, PC: FAILED" "$vesk" --check-files --arcade "$t/roms" --pc "$t/pc"

# The practice drill on a word list of the test's own, in the data of the
# developer tree given by --root.
mkdir -p "$t/tree/data/typing/default"
for a in a b c d e f g h i j k l m n o p q r s t u v w x y z; do
  for tail in mber ster rrow llow nder stle; do echo "$a$tail"; done
done > "$t/tree/data/typing/default/words.txt"
expect 0 "QWEL PRACTICE TEST: PASS" "$vesk" --root "$t/tree" --qwel-practice-test packs
expect 1 "QWEL PRACTICE TEST: FAIL (no words)" "$vesk" --root "$t/roms" --qwel-practice-test packs

# A typing.ini whose dictionary leads out of data/typing changes nothing: the
# default dictionary's lists are read all the same, not the file planted
# where the name leads.
dict=$t/dict/data/typing/default
mkdir -p "$dict"
for list in short easy words long; do
  for a in a b c d e f g h i j k l m n o p q r s t u v w x y z; do echo "$a$list"; done > "$dict/$list.txt"
done
echo planted > "$t/dict/data/short.txt"
plain=$("$vesk" --qwel-practice-test 1 --root "$t/dict" 2>/dev/null)
echo "dictionary=.." > "$t/dict/data/typing/typing.ini"
expect 0 "QWEL PRACTICE TEST: PASS" "$vesk" --qwel-practice-test 1 --root "$t/dict"
led=$("$vesk" --qwel-practice-test 1 --root "$t/dict" 2>/dev/null)
[ "$led" = "$plain" ] || { echo "dictionary=.. changed the practice run: '$led', not '$plain'"; failed=1; }
# The installer test from a package of its own: the progress line of the
# program's copy comes before the import of an empty ROM folder fails.
mkdir -p "$t/package/bin"
touch "$t/package/vesk_package.txt"
ln "$vesk" "$t/package/bin/vesk" 2>/dev/null || cp "$vesk" "$t/package/bin/vesk"
setup=$("$t/package/bin/vesk" --setup-test "$t/dest" --arcade "$t/roms" --pc "$t/pc" 2>/dev/null)
[ $? -eq 1 ] || { echo "--setup-test with no ROMs did not end with 1"; failed=1; }
[ "$(head -n 1 <<<"$setup")" = "SETUP TEST:   0% Copying bin/vesk" ] ||
  { echo "--setup-test: no progress line first: '$setup'"; failed=1; }
grep -q '^SETUP TEST: FAILED: ' <<<"$(tail -n 1 <<<"$setup")" ||
  { echo "--setup-test: no FAILED line last: '$setup'"; failed=1; }
exit $failed
