#!/usr/bin/env bash
# Every file the replay driver writes, under a file-size limit that it
# meets at that file alone (the others go to /dev/null, which no limit
# reaches), and on a full disk: the write fails as an ordinary error, with
# exit status 1 and one line naming the file, and no part of the file is
# left. Skips (status 0, "skipped: ...") without prlimit.
set -euo pipefail
replay=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

skip() { echo "skipped: $*"; exit 0; }
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v prlimit >/dev/null || skip "prlimit is not installed"

# The sizes each file has when nothing limits it.
mkdir ref
(cd ref && "$replay" --out . x "<shot:early>" q "<Esc>" y >/dev/null)
size() { stat -c %s "$1"; }

# One run in a fresh directory run/: LIMIT SCRIPT..., with the files named
# in $nowhere made links to /dev/null first. Leaves run/out, run/err and
# $status.
limited() {
    local limit=$1
    shift
    rm -rf run && mkdir -p run/o && cd run
    for f in $nowhere; do ln -s /dev/null "o/$f"; done
    # The output goes through pipes, where the limit does not reach.
    set +e
    { prlimit --fsize="$limit:$limit" "$replay" --out o "$@" 2>&1 1>&3 3>&- | cat >err
      echo "${PIPESTATUS[0]}" >status; } 3>&1 | cat >out
    set -e
    status=$(cat status)
    cd ..
}
expect_failure() {  # WHAT LINE
    [ "$status" -eq 1 ] || fail "$1: status $status: $(cat run/err)"
    [ "$(tail -n 1 run/out)" = "ended: program" ] || fail "$1: $(cat run/out)"
    [ "$(cat run/err)" = "$2" ] || fail "$1: messages: $(cat run/err)"
    if compgen -G "run/tavik9.sav*" >/dev/null; then fail "$1: a save file was left: $(ls run)"; fi
    return 0
}

# Each shot's file, the limit one byte short of it.
nowhere="final.png final.txt"
limited "$(($(size ref/early.png) - 1))" x "<shot:early>" q "<Esc>" n
expect_failure "the board's shot" "tavik-replay: could not write o/early.png: File too large"
[ ! -e run/o/early.png ] || fail "a part of early.png was left"

nowhere="final.txt"
limited "$(($(size ref/final.png) - 1))" x q "<Esc>" n
expect_failure "the text screen's picture" "tavik-replay: could not write o/final.png: File too large"
[ ! -e run/o/final.png ] || fail "a part of final.png was left"
[ -L run/o/final.txt ] || fail "the link in final.txt's place was touched"

nowhere="final.png"
limited "$(($(size ref/final.txt) - 1))" x q "<Esc>" n
expect_failure "the text rows" "tavik-replay: could not write o/final.txt: File too large"
[ ! -e run/o/final.txt ] || fail "a part of final.txt was left"

# The save, then everything at once (the limit below every file's size).
nowhere="final.png final.txt"
limited "$(($(size ref/tavik9.sav) - 1))" x q "<Esc>" y
expect_failure "the save" "tavik-replay: could not save tavik9.sav: write: File too large"
nowhere=""
limited 100 x "<shot:early>" r q "<Esc>" y
expect_failure "every file" "$(printf '%s\n' \
    "tavik-replay: could not write o/early.png: File too large" \
    "tavik-replay: could not write o/final.png: File too large" \
    "tavik-replay: could not save tavik9.sav: write: File too large")"
[ -z "$(ls -A run/o)" ] || fail "files left in the shots' directory: $(ls run/o)"

# A full disk: the text rows fail when they reach it.
rm -rf run && mkdir -p run/o
ln -s /dev/null run/o/final.png
ln -s /dev/full run/o/final.txt
status=0
(cd run && "$replay" --out o x q "<Esc>" n >out 2>err) || status=$?
expect_failure "a full disk" "tavik-replay: could not write o/final.txt: No space left on device"
echo "ok"
