# Sourced by the scenario tests that start the game themselves: the display
# it is shown on. The SDL window (an SDL build) has SDL's memory-only video
# driver, asked for by name, stand in for one; the X11 window gets a
# private X server. The test defines skip and fail first.

# need_display GAME: skips where GAME needs an X server and there is no
# Xvfb to start one.
need_display() {
    x11_window=""
    grep -q 'libSDL2' <<<"$(ldd "$1")" || x11_window=yes
    if [ -n "$x11_window" ]; then
        command -v Xvfb >/dev/null || skip "Xvfb is not installed"
    fi
}

# start_display DIR: sets display_env, the variables to start the game with,
# and xvfb_pid, the X server started (its log and display number in DIR),
# or "" where none was; the test's cleanup stops it.
start_display() {
    display_env=(SDL_VIDEODRIVER=dummy)
    xvfb_pid=""
    [ -n "$x11_window" ] || return 0
    : >"$1/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$1/display" 2>"$1/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$1/display" ] && break
        sleep 0.1
    done
    [ -s "$1/display" ] || fail "no X server for the game: $(tail -n 1 "$1/xvfb.log")"
    display_env=(DISPLAY=":$(head -n 1 "$1/display")")
}
