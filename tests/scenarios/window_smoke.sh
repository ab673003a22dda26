#!/usr/bin/env bash
# The game in a real window on a private X server, played as a user plays it:
# keys through the X input path, the close button and SIGTERM, and every
# screen it waits on compared pixel for pixel with the replay driver's
# picture of the same keys. Skips (status 0, "skipped: ...") where there is
# no X server, xdotool, ImageMagick or game executable to run it with.
set -euo pipefail
replay=$(realpath "$1")
game=$(dirname "$replay")/tavik

skip() { echo "skipped: $*"; exit 0; }
game_dir=""
# What the game wrote on standard error goes with a failure: under the
# sanitizers that is the report.
fail() {
    echo "FAIL: $*" >&2
    if [ -n "$game_dir" ] && [ -s "$work/$game_dir/stderr" ]; then
        echo "--- the game's standard error:" >&2
        cat "$work/$game_dir/stderr" >&2
    fi
    exit 1
}

[ -x "$game" ] || skip "no game executable beside the replay driver"
# The window is the X11 backend's, or SDL's where the build chose it.
sdl_window=""
if grep -q libSDL2 <<<"$(ldd "$game")"; then sdl_window=yes; fi
for tool in Xvfb xdotool xkill import convert compare timeout; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done

# No display, or one that cannot be opened: the game says in one line what
# was missing and that the replay driver plays without a window, and fails,
# instead of running unseen.
no_window() {  # WHAT-THE-LINE-SAYS ENV...
    local says=$1
    shift
    out=$(env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@" timeout 20 "$game" 2>&1 </dev/null) &&
        status=0 || status=$?
    [ "$status" -eq 1 ] && [ "$(wc -l <<<"$out")" -eq 1 ] &&
        grep -qx "tavik: cannot open the window: $says; tavik-replay plays the game without one" <<<"$out" ||
        fail "with $*: status $status, output: $out"
}
no_window 'no display (neither DISPLAY nor WAYLAND_DISPLAY is set)' DISPLAY=
no_window 'no display (neither DISPLAY nor WAYLAND_DISPLAY is set)' -u DISPLAY
unused=65123
[ -e /tmp/.X11-unix/X$unused ] || no_window "the display :$unused cannot be opened (.*)" DISPLAY=:$unused

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
    set +e  # a process already gone must not stop the cleaning up
    [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
# Puzzle files' saves in a data folder of the test's own, not the user's.
export XDG_DATA_HOME=$work/data

# --- A private X server on a free display: Xvfb picks the first free number
# itself and writes it once it accepts clients.
start_xvfb() {  # [SIZE [DEPTH [OPTION...]]]
    local size=${1:-1280x1024} depth=${2:-24}
    shift $(($# < 2 ? $# : 2))
    : >display
    Xvfb -displayfd 3 -screen 0 "${size}x$depth" -nolisten tcp -noreset "$@" 3>display 2>xvfb.log &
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
unset WAYLAND_DISPLAY

# The whole test stays well under two minutes.
deadline=$((SECONDS + 100))
check_deadline() { [ "$SECONDS" -lt "$deadline" ] || fail "out of time: $*"; }

# --- The reference pictures: the replay driver's shots of the same keys, in
# a directory of their own with the same save file, enlarged to the window
# as the window shows them: each pixel repeated to the whole multiple at or
# above the window's size, then sampled linearly at the window pixels'
# centres (the text screen's 400 rows fill the same 4:3 frame). Where the
# scale is whole that is plain repetition and must match exactly; elsewhere
# ImageMagick truncates the blended pixels where the game rounds them, so
# those may differ by one level of 255.
reference() {  # NAME SAVE-FILE-OR-"" TOKENS...
    local name=$1 save=$2
    shift 2
    rm -rf ref && mkdir ref
    [ -n "$save" ] && cp -r "$save" ref/tavik9.sav
    # Status 1 is a save that could not be written, which a case may want.
    local status=0
    (cd ref && "$replay" --num-lock off --caps-lock off --out . "$@" >/dev/null 2>&1) ||
        status=$?
    [ "$status" -le 1 ] || fail "replay of $name"
    [ -f "ref/$name.png" ] || fail "replay made no $name picture"
    local w h
    read -r w h < <(identify -format '%w %h\n' "ref/$name.png")
    local kw=$(((win_w + w - 1) / w)) kh=$(((win_h + h - 1) / h))
    convert "ref/$name.png" -type TrueColor -sample "$((w * kw))x$((h * kh))!" \
        -interpolate bilinear -interpolative-resize "${win_w}x${win_h}!" "$name-expected.png"
    fuzz=0
    [ $((win_w % w)) -eq 0 ] && [ $((win_h % h)) -eq 0 ] || fuzz=1%
}

# Waits until the window shows exactly the reference picture. (import is
# only pointed at a window that exists: given none, it waits for a click.)
wait_for_screen() {  # NAME
    while :; do
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended instead of showing the $1 screen"
        if xdotool getwindowname "$window" >/dev/null 2>&1 &&
            timeout 10 import -window "$window" "$1-window.png" 2>/dev/null &&
            compare -metric AE -fuzz "$fuzz" "$1-window.png" "$1-expected.png" null: 2>/dev/null; then
            return 0
        fi
        check_deadline "the window never showed the $1 screen"
        sleep 0.2
    done
}

# Waits until the whole display shows the reference picture in its 4:3
# frame, centred on black (the game in fullscreen).
wait_for_display() {  # NAME
    eval "$(xdotool getdisplaygeometry --shell 2>/dev/null || echo WIDTH=0 HEIGHT=0)"
    local frame_h=$((WIDTH * 3 / 4))
    [ "$frame_h" -le "$HEIGHT" ] || fail "display ${WIDTH}x${HEIGHT} is wider than 4:3"
    convert "$1-expected.png" -sample "${WIDTH}x${frame_h}!" -background black -gravity center \
        -extent "${WIDTH}x${HEIGHT}" "$1-display-expected.png"
    while :; do
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended instead of going fullscreen"
        if timeout 10 import -window root "$1-display.png" 2>/dev/null &&
            compare -metric AE "$1-display.png" "$1-display-expected.png" null: 2>/dev/null; then
            return 0
        fi
        check_deadline "the display never showed the $1 screen in fullscreen"
        sleep 0.2
    done
}

# Waits until the window's title is TITLE.
wait_for_title() {  # TITLE
    while [ "$(xdotool getwindowname "$window" 2>/dev/null)" != "$1" ]; do
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its title said \"$1\""
        check_deadline "the title never said \"$1\": $(xdotool getwindowname "$window" 2>&1)"
        sleep 0.1
    done
}

press() {
    for key in "$@"; do
        xdotool key "$key"
        sleep 0.1
    done
}

start_game() {  # DIR [OPTION...]
    local dir=$1
    game_dir=$1
    shift
    mkdir -p "$dir"
    (cd "$dir" && exec "$game" "$@" </dev/null >stdout 2>stderr) &
    game_pid=$!
    window=""
    while [ -z "$window" ]; do
        check_deadline "no window appeared"
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window appeared: $(cat "$dir/stderr")"
        window=$(xdotool search --onlyvisible --name '^tavik$' 2>/dev/null | head -n 1) || true
        sleep 0.1
    done
    xdotool windowfocus --sync "$window"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    win_w=$WIDTH
    win_h=$HEIGHT
    [ $((win_w % 640)) -eq 0 ] && [ $((win_w * 3)) -eq $((win_h * 4)) ] ||
        fail "window of ${win_w}x${win_h} is no whole multiple of 640 x 480"
}

# Waits for the game to end by itself; its exit status goes to $status.
wait_for_end() {
    while kill -0 "$game_pid" 2>/dev/null; do
        check_deadline "the game did not end"
        sleep 0.1
    done
    status=0
    wait "$game_pid" || status=$?
    game_pid=""
}

# The window manager's close button: WM_DELETE_WINDOW sent to the window.
send_close() {
    python3 - "$window" <<'EOF'
import ctypes, sys

class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]

class Event(ctypes.Union):
    _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]

x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                         ctypes.POINTER(Event)]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]

display = x.XOpenDisplay(None)
if not display:
    sys.exit(1)
event = Event()
event.client.type = 33  # ClientMessage
event.client.window = int(sys.argv[1])
event.client.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.client.format = 32
event.client.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(display, event.client.window, 0, 0, ctypes.byref(event))
x.XFlush(display)
x.XCloseDisplay(display)
EOF
}
# Without Python to send it, SIGTERM, which the game takes the same way.
close_window() {
    if command -v python3 >/dev/null && send_close; then return 0; fi
    echo "no close message could be sent: SIGTERM instead"
    kill -TERM "$game_pid"
}

# The wake-up messages the window is sent by a client of its own while it
# waits (SDL sends them when an event is queued during its wait), counted
# for SECONDS by the X server's RECORD extension: every SendEvent request
# of a ClientMessage to the window, from any client.
count_wakeups() {  # WINDOW SECONDS
    python3 - "$@" <<'EOF'
import ctypes, sys, time

class InterceptData(ctypes.Structure):
    _fields_ = [("id_base", ctypes.c_ulong), ("server_time", ctypes.c_ulong),
                ("client_seq", ctypes.c_ulong), ("category", ctypes.c_int),
                ("client_swapped", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("data_len", ctypes.c_ulong)]

x = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XConnectionNumber.argtypes = [ctypes.c_void_p]
xtst.XRecordQueryVersion.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                     ctypes.POINTER(ctypes.c_int)]
xtst.XRecordAllocRange.restype = ctypes.POINTER(ctypes.c_ubyte * 32)
xtst.XRecordCreateContext.restype = ctypes.c_ulong
xtst.XRecordCreateContext.argtypes = [ctypes.c_void_p, ctypes.c_int,
                                      ctypes.POINTER(ctypes.c_ulong), ctypes.c_int,
                                      ctypes.POINTER(ctypes.c_void_p), ctypes.c_int]
Callback = ctypes.CFUNCTYPE(None, ctypes.c_void_p, ctypes.POINTER(InterceptData))
xtst.XRecordEnableContextAsync.argtypes = [ctypes.c_void_p, ctypes.c_ulong, Callback,
                                           ctypes.c_void_p]
xtst.XRecordProcessReplies.argtypes = [ctypes.c_void_p]
xtst.XRecordFreeData.argtypes = [ctypes.POINTER(InterceptData)]
xtst.XRecordDisableContext.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
xtst.XRecordFreeContext.argtypes = [ctypes.c_void_p, ctypes.c_ulong]

window, seconds = int(sys.argv[1], 0), float(sys.argv[2])
control, data = x.XOpenDisplay(None), x.XOpenDisplay(None)
major, minor = ctypes.c_int(), ctypes.c_int()
if not control or not data or not xtst.XRecordQueryVersion(control, major, minor):
    sys.exit("no X server with RECORD")
send_event = 25  # the core request
r = xtst.XRecordAllocRange()
r.contents[0] = r.contents[1] = send_event  # core_requests.first, .last
all_clients = ctypes.c_ulong(3)  # XRecordAllClients
ranges = ctypes.c_void_p(ctypes.cast(r, ctypes.c_void_p).value)
context = xtst.XRecordCreateContext(control, 0, ctypes.byref(all_clients), 1,
                                    ctypes.byref(ranges), 1)
x.XSync(control, 0)
count = 0

def seen(_, d):
    global count
    if d.contents.category == 1 and d.contents.data_len >= 11:  # XRecordFromClient
        b = d.contents.data
        destination = int.from_bytes(bytes(b[4:8]), sys.byteorder)
        if b[0] == send_event and destination == window and (b[12] & 0x7F) == 33:
            count += 1
    xtst.XRecordFreeData(d)

callback = Callback(seen)
xtst.XRecordEnableContextAsync(data, context, callback, None)
end = time.monotonic() + seconds
while time.monotonic() < end:
    xtst.XRecordProcessReplies(data)
    time.sleep(0.01)
xtst.XRecordDisableContext(control, context)
x.XSync(control, 0)
xtst.XRecordProcessReplies(data)
print(count)
EOF
}

# Keeps the X server busy (a pixmap of the display's size filled over and
# over, as a busy desktop keeps it) until killed.
load_x_server() {
    exec python3 - <<'EOF'
import ctypes
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XCreatePixmap.restype = ctypes.c_ulong
x.XCreatePixmap.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint, ctypes.c_uint, ctypes.c_uint]
x.XCreateGC.restype = ctypes.c_void_p
x.XCreateGC.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_void_p]
x.XFillRectangle.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
d = x.XOpenDisplay(None)
p = x.XCreatePixmap(d, x.XDefaultRootWindow(d), 1280, 1024, 24)
gc = x.XCreateGC(d, p, 0, None)
while True:
    for _ in range(4):
        x.XFillRectangle(d, p, gc, 0, 0, 1280, 1024)
    x.XSync(d, 0)
EOF
}

# --- 1. Play and save. "a" in cell 1, the keypad's Right (its own Num Lock
# is off) to cell 2, Shift+b there; "\" shows the solution, any key but
# the fullscreen ones closes it, "/" shows it again. The close button then
# acts as Esc twice: it closes the solution and ends play, and the save
# prompt stays up for "y".
start_game one
reference board "" x "<shot:board>"
press x
wait_for_screen board
press a KP_Right shift+b backslash
reference solution "" x a "<KP6>" B '\' "<shot:solution>"
wait_for_screen solution
# Fullscreen with no window manager to carry it out: the window fills the
# display itself, the picture centred in it and whole, and back again.
press F11
wait_for_display solution
press F11
wait_for_screen solution
# The fullscreen keys toggle the window and reach no one: were they keys,
# the first would close the solution and "x" would be typed over the B.
press F11 F11 alt+Return alt+Return x
reference closed "" x a "<KP6>" B '\' x "<shot:closed>"
wait_for_screen closed
press slash
reference again "" x a "<KP6>" B '\' x / "<shot:again>"
wait_for_screen again
close_window
reference prompt "" x a "<KP6>" B '\' x / "<Esc>" "<Esc>" "<shot:prompt>"
wait_for_screen prompt
press y
reference final "" x a "<KP6>" B '\' x / "<Esc>" "<Esc>" y
wait_for_screen final
# The closing screen waits for a key, and the title says so.
wait_for_title "tavik — press a key to close"
cp ref/tavik9.sav replayed.sav
{ printf 'AB'; for _ in $(seq 123); do printf '\377'; done; printf '\r\n 2 \r\n'; } >expected.sav
cmp one/tavik9.sav expected.sav || fail "save file bytes"
cmp one/tavik9.sav replayed.sav || fail "the window and the replay saved different files"
press space  # the closing screen stays until a key
wait_for_end
[ "$status" -eq 0 ] || fail "exit status $status after a save"
[ ! -s one/stderr ] || fail "stderr after a save: $(cat one/stderr)"

# --- 2. Start again: the saved board and the continue-or-renew prompt; "c",
# then SIGTERM during play brings the save prompt, and SIGTERM at the prompt
# ends the program without writing.
mkdir two
cp expected.sav two/tavik9.sav
start_game two
reference resume expected.sav x "<shot:resume>"
press x
wait_for_screen resume
press c
reference continued expected.sav x c "<shot:continued>"
wait_for_screen continued
kill -TERM "$game_pid"
reference asked expected.sav x c "<Esc>" "<shot:asked>"
wait_for_screen asked
kill -TERM "$game_pid"
wait_for_end
[ "$status" -eq 0 ] || fail "exit status $status after a close at the save prompt"
cmp two/tavik9.sav expected.sav || fail "a close at the save prompt changed the save file"

# --- 3. A save that cannot be written (a directory stands in the file's
# place): the file is named as unreadable at start, the closing screen still
# comes and says on its bottom row that the save failed, then one line on
# stderr and a failure status.
mkdir -p three/tavik9.sav
start_game three
reference board three/tavik9.sav x "<shot:board>"
press x
wait_for_screen board
press Escape y
reference final three/tavik9.sav x "<Esc>" y
grep -q '^Could not save tavik9.sav: is a directory *$' ref/final.txt ||
    fail "no failure line on the closing screen: $(tail -n 1 ref/final.txt)"
wait_for_screen final
press space
wait_for_end
[ "$status" -ne 0 ] || fail "a failed save ended with status 0"
[ "$(wc -l <three/stderr)" -eq 2 ] &&
    [ "$(head -n 1 three/stderr)" = "tavik: could not read tavik9.sav: is a directory" ] &&
    grep -q '^tavik: could not save tavik9\.sav' three/stderr ||
    fail "stderr after a failed save: $(cat three/stderr)"

# --- 4. A start option: --scale 1 opens the window at the screen's own size
# (the display would take twice that); Esc on the title ends the game.
start_game four --scale 1
[ "$win_w" -eq 640 ] && [ "$win_h" -eq 480 ] || fail "--scale 1 opened ${win_w}x${win_h}"
press Escape
reference final "" "<Esc>"
wait_for_screen final
press space
wait_for_end
[ "$status" -eq 0 ] || fail "exit status $status after Esc on the title"

# A game started in DIR on the saved board, continued, and "z" typed there.
start_typed() {  # DIR
    mkdir "$1"
    cp expected.sav "$1/tavik9.sav"
    start_game "$1"
    reference resume expected.sav x "<shot:resume>"
    press x
    wait_for_screen resume
    press c z
    reference typed expected.sav x c z "<shot:typed>"
    wait_for_screen typed
}

# --- 5. Another program destroys the window during play (a crashed window
# manager does the same): the game ends at once as a close at a prompt does,
# without writing the save file (which the typed letter would change), with
# status 0 and nothing on stderr.
start_typed five
xdotool windowclose "$window"
wait_for_end
[ "$status" -eq 0 ] || fail "exit status $status after the window was destroyed"
[ ! -s five/stderr ] || fail "stderr after the window was destroyed: $(cat five/stderr)"
cmp five/tavik9.sav expected.sav || fail "a destroyed window changed the save file"

# --- 6. The pointer: a click on a white cell moves the cursor there, as the
# replay's click token does; a click on a black square and one beside the
# grid change nothing. Screen pixels are clicked at the centre of their
# block in the window.
click_at() {  # SCREEN-X SCREEN-Y
    xdotool mousemove --window "$window" $(($1 * win_w / 640 + win_w / 1280)) \
        $(($2 * win_h / 480 + win_h / 960)) click 1
    sleep 0.1
}
start_game six
press x
click_at 190 214
reference clicked "" x "<click:190,214>" "<shot:clicked>"
wait_for_screen clicked
click_at 118 166  # a black square
click_at 500 300  # the side panel
press a
reference typed "" x "<click:190,214>" a "<shot:typed>"
wait_for_screen typed
press Escape n
reference final "" x "<click:190,214>" a "<Esc>" n
wait_for_screen final
press space
wait_for_end
[ "$status" -eq 0 ] || fail "exit status $status after the clicks"

# --- 7. The X connection cut off on the closing screen after a good save
# (xkill, as a session ending or a crashed server does it): the program's
# own status, 0, and nothing said; the board is saved.
start_game seven
press x a Escape y
reference final "" x a "<Esc>" y
wait_for_screen final
cp ref/tavik9.sav seven-expected.sav
xkill -id "$window" >/dev/null
wait_for_end
[ "$status" -eq 0 ] || fail "exit status $status after the X connection broke after a good save"
[ ! -s seven/stderr ] || fail "stderr after the X connection broke: $(cat seven/stderr)"
cmp seven/tavik9.sav seven-expected.sav || fail "the save before the X connection broke"
# The same after a save that failed: status 1 and the failure's line.
mkdir -p eight/tavik9.sav
start_game eight
press x Escape y
reference final eight/tavik9.sav x "<Esc>" y
wait_for_screen final
xkill -id "$window" >/dev/null
wait_for_end
[ "$status" -eq 1 ] || fail "exit status $status after a failed save and a broken X connection"
grep -q '^tavik: could not save tavik9\.sav' eight/stderr ||
    fail "stderr after a failed save and a broken X connection: $(cat eight/stderr)"

# --- 8. Shrunk to 1 x 1 with no window manager to hold its smallest size:
# the window sets itself back to 640 x 480 and shows the whole picture.
start_game nine
press x
xdotool windowsize "$window" 1 1
for _ in $(seq 50); do
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$WIDTH" -eq 640 ] && [ "$HEIGHT" -eq 480 ] && break
    sleep 0.1
done
[ "$WIDTH" -eq 640 ] && [ "$HEIGHT" -eq 480 ] || fail "a 1 x 1 window came back as ${WIDTH}x${HEIGHT}"
win_w=640
win_h=480
reference board "" x "<shot:board>"
wait_for_screen board
press Escape n space
wait_for_end
[ "$status" -eq 0 ] || fail "exit status $status after the resize"

# --- 9. Waiting costs no wake-ups: on the title at most one per blink
# phase (two blinks, four phases), on the board none; keys cost at most one
# each, even with the X server busy, when the events around a key arrive
# one at a time and each one queued during a wait would call for another.
# (The window sleeps on the X connection itself and sends none at all.)
if command -v python3 >/dev/null && grep -q '^ *RECORD$' <<<"$(xdpyinfo 2>/dev/null)"; then
    start_game ten
    wakeups=$(count_wakeups "$window" 3.8)
    [ "$wakeups" -le 4 ] || fail "$wakeups wake-ups in two blinks of the title"
    press x
    sleep 0.5
    wakeups=$(count_wakeups "$window" 2)
    [ "$wakeups" -eq 0 ] || fail "$wakeups wake-ups while the board waited"
    load_x_server &
    load=$!
    sleep 0.3
    count_wakeups "$window" 3 >wakeups &
    counter=$!
    sleep 0.3
    for _ in $(seq 10); do xdotool key Right Left; done
    wait "$counter"
    kill "$load"
    [ "$(cat wakeups)" -le 20 ] || fail "$(cat wakeups) wake-ups for 20 keys"
    press Escape n space
    wait_for_end
    [ "$status" -eq 0 ] || fail "exit status $status after the wake-ups were counted"
else
    echo "wake-ups not counted: no python3 or no RECORD extension on the X server"
fi

# --- 10. The title says what the game says of the board: a saved board
# that holds every answer is solved as soon as it is continued, and the
# closing screen's words follow.
solution=$(sed -n 's/^ *"\([A-Z#]\{13\}\)",.*/\1/p' "$(dirname "$0")/../../src/puzzle/content.cpp" |
    tr -d '#\n')
[ "${#solution}" -eq 125 ] || fail "no solution grid in the puzzle's content: $solution"
printf '%s\r\n 1 \r\n' "$solution" >solved.sav
mkdir solved
cp solved.sav solved/tavik9.sav
start_game solved
press x
reference resume solved.sav x "<shot:resume>"
wait_for_screen resume
press c
reference continued solved.sav x c "<shot:continued>"
wait_for_screen continued
wait_for_title "tavik — Solved"
press Escape n
reference final solved.sav x c "<Esc>" n
wait_for_screen final
wait_for_title "tavik — Solved — press a key to close"
press space
wait_for_end
[ "$status" -eq 0 ] || fail "exit status $status after the solved board"

# --- 10b. Puzzle files: the daily size and the Sunday size open in the
# window as the replay driver shows them, and play there the same way.
for grid in grid-15x15.ipuz grid-21x21.puz; do
    file=$(realpath "$(dirname "$0")/../data/puzzles/$grid")
    start_game "file-$grid" "$file"
    press x
    reference board "" --puzzle "$file" x "<shot:board>"
    wait_for_screen board
    press Right q
    reference typed "" --puzzle "$file" x "<Right>" q "<shot:typed>"
    wait_for_screen typed
    press Escape n
    reference final "" --puzzle "$file" x "<Right>" q "<Esc>" n
    wait_for_screen final
    press space
    wait_for_end
    [ "$status" -eq 0 ] || fail "exit status $status after $grid"
done

# --- 10c. The X server killed during play (a session ended, a server
# crashed): the game ends at once with one line on standard error and status
# 1, and the save file is as the player last saved it.
start_typed lost
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""
wait_for_end
[ "$status" -eq 1 ] || fail "exit status $status after the X server was killed during play"
[ "$(cat lost/stderr)" = "tavik: the connection to the display was lost: the board on the screen was not saved" ] ||
    fail "stderr after the X server was killed during play: $(cat lost/stderr)"
cmp lost/tavik9.sav expected.sav || fail "the X server killed during play changed the save file"

# --- 11. The window held to the display: on 1920 x 1080, --scale 3 (1920 x
# 1440) is lowered to the largest that fits, with one line saying so, and
# the window lies wholly on the display; --scale 1 stays 640 x 480. (The
# X server of the earlier steps was ended above.)
start_xvfb 1920x1080 || start_xvfb 1920x1080 || fail "no 1920 x 1080 X server: $(tail -n 1 xvfb.log)"
on_display() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1920 ] && [ $((Y + HEIGHT)) -le 1080 ] ||
        fail "window ${WIDTH}x${HEIGHT} at $X,$Y is not wholly on the 1920 x 1080 display"
}
start_game lowered --scale 3
[ "$win_w" -eq 1280 ] && [ "$win_h" -eq 960 ] || fail "--scale 3 on 1920 x 1080 opened ${win_w}x${win_h}"
on_display
[ "$(cat lowered/stderr)" = "tavik: --scale 3 does not fit the display (1920 x 1080 usable): the window takes --scale 2" ] ||
    fail "stderr for a lowered scale: $(cat lowered/stderr)"
press Escape space
wait_for_end
[ "$status" -eq 0 ] || fail "exit status $status after a lowered scale"
start_game fits --scale 1
[ "$win_w" -eq 640 ] && [ "$win_h" -eq 480 ] || fail "--scale 1 on 1920 x 1080 opened ${win_w}x${win_h}"
on_display
[ ! -s fits/stderr ] || fail "stderr for a scale that fits: $(cat fits/stderr)"
press Escape space
wait_for_end

# --- 11. A Latin-1 key (é, a keysym the X keyboard map lacks, as xdotool
# types it) reaches the game as the character the input method makes of it:
# a key, which leaves the title.
start_game eleven
xdotool key eacute
reference board "" x "<shot:board>"
wait_for_screen board
press Escape n space
wait_for_end
[ "$status" -eq 0 ] || fail "exit status $status after the Latin-1 key"

# --- 11c. Dead keys and composed characters, through the input method of a
# UTF-8 locale: the acute accent then "e" make "é", which the board passes
# over (the letter key alone would type E), and the cursor moves on; a dead
# stroke then the space bar make "/", which shows the solution (the space
# bar alone would blank the cell). The replay driver's pictures are those of
# the characters themselves. (SDL's window hands the game the letter key the
# input method took as well, and types the E: its build skips that half.)
LC_ALL=C.UTF-8 start_game composed
press x
before_stroke=(x)
if [ -z "$sdl_window" ]; then
    press dead_acute e Right
    before_stroke+=("<Right>")
    reference moved "" "${before_stroke[@]}" "<shot:moved>"
    wait_for_screen moved
fi
press dead_stroke space
reference solution "" "${before_stroke[@]}" / "<shot:solution>"
wait_for_screen solution
press Escape Escape n space
wait_for_end
[ "$status" -eq 0 ] || fail "exit status $status after the composed characters"

# --- 12. Close requests never merge while the game is busy. With no window
# manager each fullscreen toggle holds the game up for a moment; two SIGTERMs
# sent during a burst of toggles are two requests: the first acts as Esc,
# the second ends the program at the save prompt, without writing.
start_typed busy
xdotool key --delay 0 $(printf 'F11 %.0s' $(seq 20))
sleep 0.1
kill -TERM "$game_pid"
sleep 0.3
kill -TERM "$game_pid"
wait_for_end
[ "$status" -eq 0 ] || fail "exit status $status after two SIGTERMs during a busy spell"
cmp busy/tavik9.sav expected.sav || fail "two SIGTERMs during a busy spell changed the save file"

# --- 13. SIGHUP (the terminal the game was started from has gone) is a close
# request as SIGTERM is: Esc in play, and at the prompt the program ends
# without writing.
mkdir hangup
cp expected.sav hangup/tavik9.sav
start_game hangup
reference resume expected.sav x "<shot:resume>"
press x
wait_for_screen resume
press c
reference continued expected.sav x c "<shot:continued>"
wait_for_screen continued
kill -HUP "$game_pid"
reference asked expected.sav x c "<Esc>" "<shot:asked>"
wait_for_screen asked
kill -HUP "$game_pid"
wait_for_end
[ "$status" -eq 0 ] || fail "exit status $status after SIGHUP at the save prompt"
cmp hangup/tavik9.sav expected.sav || fail "SIGHUP at the save prompt changed the save file"

# --- 14. A display without MIT-SHM (as a server on another machine is, to
# the game's memory): the pixels go over the connection, and the window
# shows and plays the same.
restart_xvfb() {  # SIZE DEPTH [OPTION...]
    kill "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
    start_xvfb "$@" || start_xvfb "$@" || fail "no X server with $*: $(tail -n 1 xvfb.log)"
}
restart_xvfb 1280x1024 24 -extension MIT-SHM
if grep -q 'MIT-SHM' <<<"$(xdpyinfo 2>/dev/null)"; then fail "the X server kept MIT-SHM"; fi
start_game unshared
press x
reference board "" x "<shot:board>"
wait_for_screen board
press a Right
reference typed "" x a "<Right>" "<shot:typed>"
wait_for_screen typed
press Escape n space
wait_for_end
[ "$status" -eq 0 ] || fail "exit status $status without MIT-SHM"

# --- 15. The X11 window draws 8-bit red, green and blue: a display whose
# colours are fewer refuses it, in one line. (SDL's window converts.)
if [ -z "$sdl_window" ]; then
    restart_xvfb 1280x1024 16
    no_window "the display $DISPLAY refused it (its default visual is not 24-bit true colour)" \
        DISPLAY="$DISPLAY"
fi

echo "window smoke test passed in ${SECONDS}s"
