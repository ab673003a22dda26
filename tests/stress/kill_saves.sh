#!/usr/bin/env bash
# Kills saves of the replay driver at random moments and checks what each
# kill leaves: the save file is always the whole old board or the whole new
# one, and no temporary file outlives the next save.
#
#     tests/stress/kill_saves.sh build/tavik-replay [RUNS]
#
# RUNS (default 300) killed saves each way: the ordinary one (an anonymous
# temporary file, named only once complete) and the fallback (linking it
# made to fail, so the temporary file is named from the start). strace
# stretches the save's steps so that the random moments fall across all of
# them, and its log tells which step each kill interrupted. Not run by ctest:
# it takes a minute and needs strace.
set -euo pipefail
replay=$(realpath "$1")
runs=${2:-300}
command -v strace >/dev/null || { echo "kill_saves: needs strace" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }

# Board A has "A" in cell 1, board B "B"; a save from either gives the other.
"$replay" --out shots x a "<Esc>" y >/dev/null
cp tavik9.sav a.sav
"$replay" --out shots x c b "<Esc>" y >/dev/null
cp tavik9.sav b.sav
cmp -s a.sav b.sav && fail "the two boards are the same"
mkdir boards && mv a.sav b.sav boards/

# The save's own steps, each made to take 2 ms.
slow=(-e trace=openat,write,fsync,linkat,rename,unlink,close
      -e inject=fsync,linkat,rename,unlink:delay_enter=2000)

# One saving run under strace; prints its log's name. The run is killed
# after `delay` seconds unless it has ended by then.
killed_run() {
    local way=$1 delay=$2
    local inject=()
    [ "$way" = fallback ] && inject=(-e inject=linkat:error=EPERM)
    strace -f -qq -o log "${slow[@]}" "${inject[@]}" \
        "$replay" --out shots x c b "<Esc>" y >/dev/null 2>&1 &
    local tracer=$! child=""
    while [ -z "$child" ] && kill -0 "$tracer" 2>/dev/null; do
        child=$(cat "/proc/$tracer/task/$tracer/children" 2>/dev/null || true)
    done
    sleep "$delay"
    [ -n "$child" ] && kill -KILL $child 2>/dev/null || true
    wait "$tracer" 2>/dev/null || true
}

# How long after its start a run under strace has renamed its save into
# place, in milliseconds (the longest of five): the kills fall between the
# start and a little after that.
save_done() {
    local start renamed longest=1 inject=()
    [ "$1" = fallback ] && inject=(-e inject=linkat:error=EPERM)
    for _ in 1 2 3 4 5; do
        cp boards/a.sav tavik9.sav
        start=$(date +%s%N)
        strace -f -qq -ttt -o log "${slow[@]}" "${inject[@]}" \
            "$replay" --out shots x c b "<Esc>" y >/dev/null 2>&1
        renamed=$(grep -m1 'rename(' log | awk '{ split($2, t, "."); print t[1] substr(t[2] "000000", 1, 6) }')
        renamed=$(((renamed - start / 1000) / 1000))
        [ "$renamed" -gt "$longest" ] && longest=$renamed
    done
    echo "$longest"
}

for way in anonymous fallback; do
    until_renamed=$(save_done "$way")
    declare -A moments=()
    temporaries_left=0
    for ((run = 1; run <= runs; run++)); do
        cp boards/a.sav tavik9.sav
        ms=$((RANDOM % (until_renamed + 5)))
        delay=$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))
        killed_run "$way" "$delay"

        # Which step the kill came after, from the last save step the log
        # shows completed.
        if grep -q 'rename("tavik9.sav.tmp-[0-9]*-[0-9]*", "tavik9.sav") = 0' log; then
            moment="after the rename"
        elif grep -q 'linkat(.*"tavik9.sav.tmp-[0-9]*-[0-9]*", AT_SYMLINK_FOLLOW) = 0' log ||
             grep -q 'openat(AT_FDCWD, "tavik9.sav.tmp-[0-9]*-[0-9]*", .*O_CREAT.* = [0-9]' log; then
            moment="temporary named, not yet renamed"
        elif grep -q 'O_TMPFILE.* = [0-9]' log; then
            moment="writing the anonymous file"
        else
            moment="before the save"
        fi
        moments[$moment]=$((${moments[$moment]:-0} + 1))

        if cmp -s tavik9.sav boards/a.sav; then
            :
        elif cmp -s tavik9.sav boards/b.sav; then
            :
        else
            fail "$way run $run ($moment): the save file is torn: $(od -c tavik9.sav | head -3)"
        fi
        if compgen -G "tavik9.sav.tmp-*" >/dev/null; then
            temporaries_left=$((temporaries_left + 1))
        fi

        # The next save, not killed, removes what the killed one left.
        "$replay" --out shots x c z "<Esc>" y >/dev/null
        if compgen -G "tavik9.sav.tmp-*" >/dev/null; then
            fail "$way run $run ($moment): a temporary outlived the next save: $(ls)"
        fi
    done
    echo "$way: $runs saves killed at random moments (between 0 and $((until_renamed + 5)) ms after the start; a run under strace has saved $until_renamed ms after it)"
    for moment in "before the save" "writing the anonymous file" \
                  "temporary named, not yet renamed" "after the rename"; do
        echo "  ${moments[$moment]:-0} killed $moment"
    done
    echo "  $temporaries_left left a temporary file; the next save removed every one"
    echo "  every save file was the whole old board or the whole new one"
    unset moments
done
