#!/usr/bin/env bash
# The Windows build under Wine, against the Linux build:
#
#     tests/windows/run.sh build-windows build/tavik-replay
#
# 0. dist/tavik-windows-x64.zip holds what the README says, README.txt
#    with Windows line ends; its programs are the ones tested below, run
#    from the unpacked folder, which holds no DLL;
# 1. the unit tests built for Windows pass;
# 2. tavik-replay.exe writes the same shots, text rows and save file, byte
#    for byte, and the same output, as the Linux driver for the same scripts;
# 3. tavik.exe opens its window on a private X server, takes keys from
#    xdotool and shows the replay's pixels, and saves the same file;
# 4. a save killed at random moments leaves the old file or the new one,
#    whole, and the next save leaves no temporary file;
# 5. a save on a full disk (a small tmpfs, where one can be mounted) fails
#    in one line and in Windows' words, and leaves the old file whole;
# 6. the room's scripted player built for Windows (where the build has the
#    room) shares a room on a local NATS server with the Linux one.
#
# Wine keeps its configuration in build-windows/wine. Skips (status 0,
# "skipped: ...") where Wine, Xvfb or the Windows build are missing; ctest
# runs it as windows.wine.
set -euo pipefail
build=$(realpath "$1")
replay=$(realpath "$2")
puzzles=$(realpath "$(dirname "$0")/../data/puzzles")
room_server=$(realpath "$(dirname "$0")/../../tools/room/room_server.py")

fail() { echo "FAIL: $*" >&2; exit 1; }
# With TAVIK_WINDOWS_REQUIRED=1 (the whole test run) nothing may be missing.
skip() {
    [ "${TAVIK_WINDOWS_REQUIRED:-0}" = 1 ] && fail "$*"
    echo "skipped: $*"
    exit 0
}

wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
[ -x "$wine" ] || skip "wine64 is not installed"
for exe in tavik.exe tavik-replay.exe tavik_tests.exe; do
    [ -f "$build/$exe" ] || skip "no $exe in $build (scripts/build-windows --tests builds it)"
done
zip=$(dirname "$build")/dist/tavik-windows-x64.zip
[ -f "$zip" ] || skip "no $zip (scripts/build-windows packs it)"
for tool in Xvfb xdotool import convert compare identify cmp unzip; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done

export WINEPREFIX=$build/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WAYLAND_DISPLAY
work=$(mktemp -d)
xvfb_pid=""
game_pid=""
full=""
cleanup() {
    set +e
    [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
    [ -n "$full" ] && umount "$full" 2>/dev/null
    "$(dirname "$wine")/wineserver64" -k 2>/dev/null || wineserver -k 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
cd "$work"

# A private X server on a free display (Xvfb picks the number), for the
# window and for anything of Wine's that wants one.
start_xvfb() {
    : >display
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>display 2>xvfb.log &
    xvfb_pid=$!
    for _ in $(seq 100); do
        if [ -s display ]; then
            export DISPLAY=":$(head -n 1 display)"
            return 0
        fi
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
    return 1
}
start_xvfb || start_xvfb || skip "no X server could be started: $(tail -n 1 xvfb.log 2>/dev/null)"

# --- 0. The zip.
listed=$(unzip -Z1 "$zip" | sort)
expected=$(sort <<'EOF'
tavik/
tavik/tavik.exe
tavik/tavik-replay.exe
tavik/README.txt
tavik/LICENSE.txt
tavik/CREDITS.txt
tavik/licences/
tavik/licences/SDL2.txt
tavik/licences/libpng.txt
tavik/licences/zlib.txt
tavik/licences/cJSON.txt
tavik/licences/pugixml.txt
tavik/licences/minizip.txt
tavik/licences/mingw-w64.txt
tavik/licences/gcc-runtime.txt
EOF
)
[ "$listed" = "$expected" ] || fail "the zip holds: $listed"
unzip -q "$zip" -d unpacked
[ "$(grep -c $'\r$' unpacked/tavik/README.txt)" -eq "$(wc -l <unpacked/tavik/README.txt)" ] ||
    fail "README.txt has lines without Windows line ends"
game_exe=$work/unpacked/tavik/tavik.exe
replay_exe=$work/unpacked/tavik/tavik-replay.exe
# The first start makes Wine's configuration.
"$wine" wineboot --init >/dev/null 2>&1 || true

# --- 1. The unit tests.
"$wine" "$build/tavik_tests.exe" --gtest_brief=1 >unit.log 2>&1 || {
    tail -n 60 unit.log >&2
    fail "unit tests under Wine"
}
echo "unit tests: $(grep -E '^\[  PASSED  \]' unit.log | tr -d '\r') (${SECONDS}s)"

# --- 2. The replay drivers side by side. Each case starts both from the
# same save file (or none) and compares everything each left in its
# directory, its output (Windows ends lines with CR LF) and its status.
same_run() {  # NAME SAVE-FILE-OR-"" ARGUMENTS...
    local name=$1 save=$2
    shift 2
    local status_linux=0 status_windows=0
    rm -rf linux windows && mkdir linux windows
    if [ -n "$save" ]; then cp "$save" linux/tavik9.sav && cp "$save" windows/tavik9.sav; fi
    (cd linux && "$replay" "$@" >../linux.out 2>../linux.err) || status_linux=$?
    (cd windows && "$wine" "$replay_exe" "$@" >../windows.out 2>../windows.err) ||
        status_windows=$?
    [ "$status_linux" -eq "$status_windows" ] ||
        fail "$name: status $status_linux on Linux, $status_windows on Windows: $(cat windows.err)"
    diff <(tr -d '\r' <windows.out) linux.out >/dev/null || fail "$name: output differs"
    diff <(tr -d '\r' <windows.err) linux.err >/dev/null ||
        fail "$name: messages differ: $(diff <(tr -d '\r' <windows.err) linux.err)"
    diff -r linux windows >/dev/null || fail "$name: files differ: $(diff -rq linux windows)"
}
ff125() { for _ in $(seq 125); do printf '\377'; done; }
{ printf 'AB'; for _ in $(seq 123); do printf '\377'; done; printf '\r\n 2 \r\n'; } >saved.sav
{ ff125; printf '\r\n 57 \r\n'; } >empty.sav
printf 'ABC' >short.sav
head -c 200000 /dev/zero | tr '\0' K >huge.sav
runs=0
while IFS='|' read -r name save script; do
    [ -n "$name" ] || continue
    set -f  # the script's words are taken as they are
    # shellcheck disable=SC2086
    same_run "$name" "$save" --out shots $script
    set +f
    [ -f linux/shots/final.png ] || fail "$name: no final shot"
    runs=$((runs + 1))
done <<'EOF'
title||<shot:title> <Esc>
played||x hello <Right> a <shot:played> <Esc> y
wrapped||x a <Up> <Left> b <shot:wrapped> <Esc> y
solution||x a <KP6> B \ <shot:solution> x / <shot:again> <Esc> <Esc> <shot:prompt> y
locks||<CapsLock> x abc <NumLock> <KP4> <KP8> d <shot:locks> <Esc> n
keys||x <End> <PgDn> <Home> <PgUp> <Tab> q <Del> <Ins> w <Backspace> <F1> <shot:keys> <Esc> y
clicks||x <click:190,214> a <click:118,166> <click:500,300> <shot:clicked> <Esc> y
asked|saved.sav|x <shot:asked>
continued|saved.sav|x c z <shot:continued> <Esc> y
renewed|saved.sav|x r <shot:renewed> <Esc> y
declined|saved.sav|x c z <Esc> n
empty|empty.sav|x q <shot:empty> <Esc> y
short|short.sav|x c <Esc> n
huge|huge.sav|x c <shot:huge> <Esc> y
EOF
same_run "refused" "" --num-lock sometimes x
same_run "help" "" --help
same_run "save-dir" "" --save-dir "saves/a b" --out shots x q "<Esc>" y
[ -f "linux/saves/a b/tavik9.sav" ] || fail "save-dir: no save file"
# Folders whose names go beyond ASCII are made under those names: UTF-8 on
# the command line, wide names to the system.
same_run "wide names" "" --save-dir "new ✓" --out "shots ✓" x q "<Esc>" y
[ -f "windows/new ✓/tavik9.sav" ] && [ -f "windows/shots ✓/final.png" ] ||
    fail "wide names: $(ls windows)"
# A puzzle file's save goes to %APPDATA%\tavik, made by the first save.
appdata=$("$wine" winepath -u "$("$wine" cmd /c echo %APPDATA% | tr -d '\r')" | tr -d '\r')
[ -d "$appdata" ] || fail "no %APPDATA% folder: $appdata"
rm -rf "$appdata/tavik"
save_name=$("$replay" --describe "$puzzles/cat-3x3.puz" | sed -n 's/.*"save": "\([^"]*\)".*/\1/p')
(cd windows && "$wine" "$replay_exe" --puzzle "$puzzles/cat-3x3.puz" --out shots x a "<Esc>" y \
    >/dev/null) || fail "a puzzle file's save: status $?"
[ -f "$appdata/tavik/$save_name" ] && [ ! -e "windows/$save_name" ] ||
    fail "a puzzle file's save is not in %APPDATA%\\tavik: $(ls "$appdata/tavik" windows)"
rm -rf "$appdata/tavik"
# A directory in the save file's place: read and save fail alike, in the
# same words, on the closing screen too.
mkdir -p blocked/tavik9.sav
same_run "blocked" "" --save-dir ../blocked --out shots x q "<Esc>" y
grep -q "^Could not save tavik9.sav: is a directory" linux/shots/final.txt ||
    fail "blocked: $(tail -n 1 linux/shots/final.txt)"
echo "replay: $((runs + 5)) runs the same on Windows and Linux, a puzzle's save in %APPDATA%\\tavik (${SECONDS}s)"

# --- 3. The window.
deadline=$((SECONDS + 120))
check_deadline() { [ "$SECONDS" -lt "$deadline" ] || fail "out of time: $*"; }
reference() {  # NAME SAVE-FILE-OR-"" TOKENS...: the replay's picture at the window's size
    local name=$1 save=$2
    shift 2
    rm -rf ref && mkdir ref
    [ -n "$save" ] && cp "$save" ref/tavik9.sav
    (cd ref && "$replay" --num-lock off --caps-lock off --out . "$@" >/dev/null 2>&1) || true
    [ -f "ref/$name.png" ] || fail "replay made no $name picture"
    # As the window shows it: each pixel repeated to the whole multiple at
    # or above the window's size, then sampled linearly at the window's
    # pixels (the text screen's 400 rows fill the same 4:3 frame), where
    # ImageMagick may round a blended pixel one level apart from the game.
    local w h
    read -r w h < <(identify -format '%w %h\n' "ref/$name.png")
    local kw=$(((win_w + w - 1) / w)) kh=$(((win_h + h - 1) / h))
    convert "ref/$name.png" -type TrueColor -sample "$((w * kw))x$((h * kh))!" \
        -interpolate bilinear -interpolative-resize "${win_w}x${win_h}!" "$name-expected.png"
    fuzz=0
    [ $((win_w % w)) -eq 0 ] && [ $((win_h % h)) -eq 0 ] || fuzz=1%
}
wait_for_screen() {  # NAME
    while :; do
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended instead of showing the $1 screen"
        if timeout 10 import -window "$window" "$1-window.png" 2>/dev/null &&
            compare -metric AE -fuzz "$fuzz" "$1-window.png" "$1-expected.png" null: 2>/dev/null; then
            return 0
        fi
        check_deadline "the window never showed the $1 screen"
        sleep 0.2
    done
}
press() {
    for key in "$@"; do
        xdotool key "$key"
        sleep 0.15
    done
}
start_game() {  # DIR [OPTION...]
    local dir=$1
    shift
    mkdir -p "$dir"
    (cd "$dir" && exec "$wine" "$game_exe" "$@" </dev/null >stdout 2>stderr) &
    game_pid=$!
    window=""
    while [ -z "$window" ]; do
        check_deadline "no window appeared"
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window appeared"
        window=$(xdotool search --onlyvisible --name '^tavik$' 2>/dev/null | head -n 1) || true
        sleep 0.2
    done
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    eval "$(xdotool getwindowgeometry --shell "$window")"
    win_w=$WIDTH
    win_h=$HEIGHT
    [ $((win_w % 640)) -eq 0 ] && [ $((win_w * 3)) -eq $((win_h * 4)) ] ||
        fail "window of ${win_w}x${win_h} is no whole multiple of 640 x 480"
}
wait_for_end() {
    while kill -0 "$game_pid" 2>/dev/null; do
        check_deadline "the game did not end"
        sleep 0.1
    done
    status=0
    wait "$game_pid" || status=$?
    game_pid=""
}

start_game one
reference board "" x "<shot:board>"
press x
wait_for_screen board
press a KP_Right shift+b backslash
reference solution "" x a "<KP6>" B '\' "<shot:solution>"
wait_for_screen solution
press x slash Escape Escape
reference prompt "" x a "<KP6>" B '\' x / "<Esc>" "<Esc>" "<shot:prompt>"
wait_for_screen prompt
press y
reference final "" x a "<KP6>" B '\' x / "<Esc>" "<Esc>" y
wait_for_screen final
cmp one/tavik9.sav saved.sav || fail "the window's save file bytes"
cmp one/tavik9.sav ref/tavik9.sav || fail "the window and the replay saved different files"
press space
wait_for_end
[ "$status" -eq 0 ] || fail "exit status $status after a save"

# The saved board at the next start, in a window of the screen's own size.
mkdir two
cp saved.sav two/tavik9.sav
start_game two --scale 1
[ "$win_w" -eq 640 ] || fail "--scale 1 opened ${win_w}x${win_h}"
reference resume saved.sav x "<shot:resume>"
press x
wait_for_screen resume
press c z Escape n
reference final saved.sav x c z "<Esc>" n
wait_for_screen final
press space
wait_for_end
[ "$status" -eq 0 ] || fail "exit status $status after declining the save"
cmp two/tavik9.sav saved.sav || fail "declining the save changed the file"
echo "window: the replay's pixels, keys and save under Wine (${SECONDS}s)"

# --- 4. Killed saves. Each run saves board B over board A and is killed
# at a random moment around its save; the file must be one board or the
# other, whole.
rm -rf kills && mkdir kills && cd kills
"$wine" "$replay_exe" --out shots x a "<Esc>" y >/dev/null
cp tavik9.sav a.sav
"$wine" "$replay_exe" --out shots x c b "<Esc>" y >/dev/null
cp tavik9.sav b.sav
cmp -s a.sav b.sav && fail "the two boards are the same"
start=$(date +%s%N)
cp a.sav tavik9.sav
"$wine" "$replay_exe" --out shots x c b "<Esc>" y >/dev/null
whole_ms=$((($(date +%s%N) - start) / 1000000))
kills=${TAVIK_WINDOWS_KILLS:-40}
old=0 new=0 left=0
# Every other run is killed the moment its temporary file is seen, which
# is inside the save; the others at a random moment between half the run's
# length and a little past its end.
in_save=0
for run in $(seq "$kills"); do
    cp a.sav tavik9.sav
    "$wine" "$replay_exe" --out shots x c b "<Esc>" y >/dev/null 2>&1 &
    pid=$!
    if [ $((run % 2)) -eq 0 ]; then
        for _ in $(seq 20000); do
            if compgen -G "tavik9.sav.tmp-*" >/dev/null; then
                in_save=$((in_save + 1))
                break
            fi
            kill -0 "$pid" 2>/dev/null || break
        done
    else
        sleep "$(awk -v w="$whole_ms" -v r="$RANDOM" 'BEGIN { printf "%.3f", w * (0.5 + 0.6 * r / 32767) / 1000 }')"
    fi
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if cmp -s tavik9.sav a.sav; then
        old=$((old + 1))
    elif cmp -s tavik9.sav b.sav; then
        new=$((new + 1))
    else
        fail "a killed save left $(od -c tavik9.sav | head -n 3)"
    fi
    compgen -G "tavik9.sav.tmp-*" >/dev/null && left=$((left + 1))
done
cp a.sav tavik9.sav
"$wine" "$replay_exe" --out shots x c b "<Esc>" y >/dev/null
cmp -s tavik9.sav b.sav || fail "the save after the killed ones"
if compgen -G "tavik9.sav.tmp-*" >/dev/null; then fail "temporary files outlived the next save: $(ls)"; fi
echo "killed saves: $kills runs of ${whole_ms} ms ($in_save killed as their temporary file" \
    "was seen): $old left the old board, $new the new one, $left a temporary file that the" \
    "next save removed (${SECONDS}s)"
cd ..

# --- 5. A full disk: a tmpfs of 64 KiB holding the old save and filled up.
mkdir full_disk
if mount -t tmpfs -o size=64k tmpfs full_disk 2>/dev/null; then
    full=$work/full_disk
    cp kills/a.sav full_disk/tavik9.sav
    dd if=/dev/zero of=full_disk/filler bs=4k 2>/dev/null || true
    status=0
    "$wine" "$replay_exe" --save-dir "$full" --out shots x c b "<Esc>" y >full.out 2>full.err ||
        status=$?
    [ "$status" -eq 1 ] || fail "a save on a full disk: status $status: $(cat full.err)"
    [ "$(tr -d '\r' <full.err)" = "tavik-replay: could not save $full/tavik9.sav: write: No space left on device" ] ||
        fail "a save on a full disk: $(cat full.err)"
    grep -q "^Could not save tavik9.sav: there is not enough space on the disk" shots/final.txt ||
        fail "a full disk on the closing screen: $(tail -n 1 shots/final.txt)"
    cmp -s full_disk/tavik9.sav kills/a.sav || fail "a save on a full disk changed the old file"
    [ "$(ls full_disk)" = "$(printf 'filler\ntavik9.sav')" ] || fail "a full disk kept: $(ls full_disk)"
    umount "$full"
    full=""
    echo "full disk: the save failed in one line, the old file whole (${SECONDS}s)"
else
    echo "full disk: not tried, no tmpfs could be mounted here"
fi

# --- 6. The room, on the NATS C client built for Windows, with the Linux
# scripted player in the same room on a server run-room starts.
room_exe=$build/tavik-room.exe
native_room=$(dirname "$replay")/tavik-room
if [ -f "$room_exe" ] && [ -x "$native_room" ] && command -v nats-server >/dev/null; then
    python3 "$room_server" --dir "$work/room" --port 0 --no-page \
        "$puzzles/cat-3x3.puz" >room.out 2>room.err &
    room_pid=$!
    for _ in $(seq 300); do grep -q '^page: ' room.out && break; sleep 0.1; done
    link=$(sed -n 's/^room: //p' room.out)
    [ -n "$link" ] || fail "run-room: $(cat room.err)"
    "$wine" "$room_exe" "$link" --player Win put:1:1:C sync >room-win.out 2>&1 ||
        fail "tavik-room.exe: $(cat room-win.out)"
    "$native_room" "$link" wait:1:1:C put:1:2:A sync >room-linux.out 2>&1 ||
        fail "the Linux player did not see the Windows one's edit: $(cat room-linux.out)"
    "$wine" "$room_exe" "$link" wait:1:2:A >room-win.out 2>&1 ||
        fail "the Windows player did not see the Linux one's edit: $(cat room-win.out)"
    kill "$room_pid"
    wait "$room_pid" 2>/dev/null || true
    echo "room: the Windows and the Linux player share one room (${SECONDS}s)"
else
    echo "room: not tried, the build has no room or no nats-server is installed"
fi
