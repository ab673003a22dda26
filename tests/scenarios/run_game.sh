#!/usr/bin/env bash
# scripts/run-game starts the game in the folder it was started from, where
# the game keeps its save file, not in the repository. Runs only where the
# script's own build, build-game/, is there (scripts/run-tests makes it);
# skips (status 0, "skipped: ...") otherwise.
set -euo pipefail
root=$(realpath "$(dirname "$0")/../..")
game=$root/build-game/tavik

skip() { echo "skipped: $*"; exit 0; }
fail() { echo "FAIL: $*" >&2; exit 1; }

[ -x "$game" ] || skip "build-game/ is not built (scripts/run-game --no-start builds it)"

# The game needs a display.
source "$root/tests/scenarios/lib/display.sh"
need_display "$game"

work=$(mktemp -d)
pid=""
xvfb_pid=""
cleanup() {
    set +e
    [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/here"
start_display "$work"

# Started by a relative path from elsewhere, with a display.
cd "$work/here"
env "${display_env[@]}" "$(realpath --relative-to=. "$root")/scripts/run-game" \
    </dev/null >"$work/out" 2>&1 &
pid=$!
exe=""
# The build is up to date, but checking that takes a few seconds.
for _ in $(seq 600); do
    exe=$(readlink "/proc/$pid/exe" 2>/dev/null) || true
    [ "$exe" = "$game" ] && break
    kill -0 "$pid" 2>/dev/null || fail "run-game ended: $(tail -n 5 "$work/out")"
    sleep 0.1
done
[ "$exe" = "$game" ] || fail "run-game started $exe"
cwd=$(readlink "/proc/$pid/cwd")
[ "$cwd" = "$work/here" ] || fail "the game runs in $cwd, not where run-game was started"

# On the title screen a close request ends the game without writing; it is
# sent once the game catches SIGTERM (bit 15 of SigCgt).
for _ in $(seq 100); do
    caught=$(awk '/^SigCgt:/ { print $2 }' "/proc/$pid/status" 2>/dev/null) || true
    [ -n "$caught" ] && (((0x$caught >> 14) & 1)) && break
    sleep 0.1
done
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "the game ended with status $status: $(tail -n 5 "$work/out")"
echo "ok"
