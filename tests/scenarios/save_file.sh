#!/usr/bin/env bash
# The save file through the replay driver: its exact bytes, a save that
# cannot replace the file, and files the reader must not trust.
set -euo pipefail
replay=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }
ff125() { for _ in $(seq 125); do printf '\377'; done; }

# Cell 1 is "A"; Up wraps to the foot of its column, Left from there wraps to
# the end of the bottom row, cell 125, which gets "B".
# No file yet: nothing to say about it.
"$replay" --out shots x a "<Up>" "<Left>" b "<Esc>" y >/dev/null 2>err.txt
[ ! -s err.txt ] || fail "a missing save file gave messages: $(cat err.txt)"
{ printf 'A'; for _ in $(seq 123); do printf '\377'; done; printf 'B\r\n 125 \r\n'; } >expected.sav
cmp tavik9.sav expected.sav || fail "save file bytes"
[ "$(tail -n 1 shots/final.txt)" = "$(printf '%80s' '')" ] || fail "row 25 after a save: $(tail -n 1 shots/final.txt)"

# Answering N leaves the file as it was, byte for byte.
"$replay" --out shots x c z "<Esc>" n >/dev/null
cmp tavik9.sav expected.sav || fail "N changed the save file"

# A file of empty cells asks nothing: the first key after the title is play.
{ ff125; printf '\r\n 57 \r\n'; } >tavik9.sav
cp tavik9.sav empty.sav
"$replay" --out shots x q "<Esc>" y >/dev/null
[ "$(head -c 1 tavik9.sav)" = "Q" ] || fail "no prompt expected: cell 1 should hold Q"
[ "$(tail -c 5 tavik9.sav | od -An -c | tr -s ' ')" = " 1 \r \n" ] || fail "cursor should start on cell 1"

# Damaged files never crash the reader: no line end, binary, a huge line.
for make in "printf 'ABC'" "head -c 3000 /dev/urandom" "head -c 200000 /dev/zero | tr '\\0' K"; do
    eval "$make" >tavik9.sav
    cp tavik9.sav before.sav
    out=$("$replay" --out shots x c "<Esc>" n) || fail "'$make' gave status $?"
    [ "$(tail -n 1 <<<"$out")" = "ended: program" ] || fail "'$make': $out"
    cmp tavik9.sav before.sav || fail "'$make': the file changed"
done

# A pipe in the file's place is not read, and the start does not wait on it.
rm -f tavik9.sav
mkfifo tavik9.sav
out=$(timeout 20 "$replay" --out shots x q "<Esc>" n 2>err.txt) || fail "pipe as save file gave status $?"
[ "$(tail -n 1 <<<"$out")" = "ended: program" ] || fail "pipe as save file: $out"
# It is named before play, so that a "Y" at the end replaces it knowingly.
[ "$(cat err.txt)" = "tavik-replay: could not read tavik9.sav: not a regular file" ] ||
    fail "pipe as save file, message: $(cat err.txt)"
[ -p tavik9.sav ] || fail "the pipe was replaced"

# A save that cannot replace the file (a directory stands in its place) still
# ends through the closing screen, which says so on its bottom row, with
# status 1 and one line on standard error, and leaves no temporary file. The
# directory is named at start already, as a file that cannot be read.
rm -f tavik9.sav
mkdir tavik9.sav
touch tavik9.sav/keep
set +e
out=$("$replay" --out shots x a "<Esc>" y 2>err.txt)
status=$?
set -e
[ "$status" -eq 1 ] || fail "failed save gave status $status"
[ "$(tail -n 1 <<<"$out")" = "ended: program" ] || fail "failed save: $out"
[ "$(wc -l <err.txt)" -eq 2 ] &&
    [ "$(head -n 1 err.txt)" = "tavik-replay: could not read tavik9.sav: is a directory" ] &&
    [ "$(tail -n 1 err.txt)" = "tavik-replay: could not save tavik9.sav: rename: Is a directory" ] ||
    fail "messages: $(cat err.txt)"
[ "$(tail -n 1 shots/final.txt)" = "$(printf '%-80s' 'Could not save tavik9.sav: is a directory')" ] ||
    fail "closing screen after a failed save: $(tail -n 1 shots/final.txt)"
[ -f tavik9.sav/keep ] || fail "the directory was touched"
if compgen -G "tavik9.sav.tmp*" >/dev/null; then fail "temporary file left: $(ls)"; fi
# A read-only save (0444) was protected by the player: "Y" leaves it as it is,
# bits and bytes, and says so on the closing screen and standard error, with
# status 1; the same board saved over a writable copy keeps that one's bits.
rmdir tavik9.sav 2>/dev/null || rm -rf tavik9.sav
cp expected.sav tavik9.sav
chmod 0444 tavik9.sav
set +e
"$replay" --out shots x c z "<Esc>" y >/dev/null 2>err.txt
status=$?
set -e
[ "$status" -eq 1 ] || fail "a read-only save gave status $status"
[ "$(cat err.txt)" = "tavik-replay: could not save tavik9.sav: the file is read-only, and was left as it is" ] ||
    fail "a read-only save, message: $(cat err.txt)"
[ "$(tail -n 1 shots/final.txt)" = "$(printf '%-80s' 'Could not save tavik9.sav: the file is read-only, and was left as it is')" ] ||
    fail "a read-only save, closing screen: $(tail -n 1 shots/final.txt)"
cmp tavik9.sav expected.sav || fail "a read-only save was replaced"
[ "$(stat -c %a tavik9.sav)" = 444 ] || fail "a read-only save has mode $(stat -c %a tavik9.sav)"
chmod 0640 tavik9.sav
"$replay" --out shots x c z "<Esc>" y >/dev/null
! cmp -s tavik9.sav expected.sav && [ "$(stat -c %a tavik9.sav)" = 640 ] ||
    fail "a writable save: mode $(stat -c %a tavik9.sav), $(od -c tavik9.sav | tail -n 3)"
rm -f tavik9.sav

# A file-size limit (none at all here) fails the save like any other failure
# instead of killing the program: the old file stays, no temporary file is
# left, one line goes to standard error and the status is 1. The screen files
# and the output go where the limit does not reach (a device, pipes).
rmdir tavik9.sav 2>/dev/null || rm -rf tavik9.sav
cp expected.sav tavik9.sav
mkdir -p unbounded
ln -sf /dev/null unbounded/final.png
ln -sf /dev/null unbounded/final.txt
set +e
{ (ulimit -f 0; exec "$replay" --out unbounded x c a "<Esc>" y) 2>&1 1>&3 3>&- | cat >err.txt
  echo "${PIPESTATUS[0]}" >status.txt; } 3>&1 | cat >out.txt
set -e
status=$(cat status.txt)
[ "$status" -eq 1 ] || fail "save under a file-size limit gave status $status: $(cat err.txt)"
[ "$(tail -n 1 out.txt)" = "ended: program" ] || fail "save under a file-size limit: $(cat out.txt)"
[ "$(wc -l <err.txt)" -eq 1 ] && grep -q "tavik9.sav: write: File too large" err.txt ||
    fail "message under a file-size limit: $(cat err.txt)"
cmp tavik9.sav expected.sav || fail "the file-size limit changed the save file"
if compgen -G "tavik9.sav.tmp*" >/dev/null; then fail "temporary file left: $(ls)"; fi
echo "ok"
