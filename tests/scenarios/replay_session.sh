#!/usr/bin/env bash
# A whole session through the replay driver's command line: play and save,
# start again and continue, and the driver's refusals.
set -euo pipefail
replay=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }

# "hello" overwrites cell 1 letter by letter (the cursor stays), "a" goes to cell 2.
out=$("$replay" --out shots x hello "<Right>" a "<shot:played>" "<Esc>" y)
[ "$(tail -n 2 <<<"$out")" = $'locks: num=on caps=off\nended: program' ] || fail "end lines: $out"
[ -f shots/played.png ] && [ -f shots/final.png ] && [ -f shots/final.txt ] || fail "shots missing"
[ ! -f shots/played.txt ] || fail "a graphics shot got text rows"
[ "$(wc -l <shots/final.txt)" -eq 25 ] || fail "text rows"
[ -f tavik9.sav ] || fail "no save file"
[ "$(head -c 2 tavik9.sav)" = "OA" ] || fail "saved letters: $(head -c 2 tavik9.sav | od -c)"

# The next start finds the progress and waits for Continue or Renew.
out=$("$replay" --out again x "<shot:asked>")
[ "$(tail -n 1 <<<"$out")" = "ended: script" ] || fail "restore: $out"
out=$("$replay" --out again x c "<shot:resumed>" "<Esc>" n)
[ "$(tail -n 1 <<<"$out")" = "ended: program" ] || fail "continue: $out"
[ "$(head -c 2 tavik9.sav)" = "OA" ] || fail "answering N changed the save file"

# Refusals: exit status 2, one line on standard error, nothing run.
for args in "--speed fast x" "--num-lock sometimes x" "x <Nope>" "--out tavik9.sav/inner x"; do
    set +e
    # shellcheck disable=SC2086
    "$replay" $args >out.txt 2>err.txt
    status=$?
    set -e
    [ "$status" -eq 2 ] || fail "'$args' gave status $status"
    [ ! -s out.txt ] || fail "'$args' wrote to standard output"
    [ "$(wc -l <err.txt)" -eq 1 ] || fail "'$args' message: $(cat err.txt)"
done
echo "ok"
