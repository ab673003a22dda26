#!/usr/bin/env bash
# Installed as a user installs it: `cmake --install` into a temporary prefix
# whose name needs quoting, every file where the desktop and man look for
# it, the installed programs run, the desktop entry and the metainfo
# validated, the puzzle file formats known, and the menu's launcher starting
# the game in the user's data folder, with a puzzle file it is given. Skips (status 0, "skipped: ...") without the window or the tools.
set -euo pipefail
replay=$(realpath "$1")
build=$(dirname "$replay")
source_dir=$(realpath "$(dirname "$0")/../..")
id=org.example.tavik

skip() { echo "skipped: $*"; exit 0; }
fail() { echo "FAIL: $*" >&2; exit 1; }

[ -x "$build/tavik" ] || skip "no game executable beside the replay driver"
for tool in desktop-file-validate appstreamcli python3 groff xmllint update-mime-database; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done

# The launched game needs a display.
source "$source_dir/tests/scenarios/lib/display.sh"
need_display "$build/tavik"

work=$(mktemp -d)
game_pid=""
xvfb_pid=""
cleanup() {
    set +e
    [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
start_display "$work"

# A blank, a quote, a dollar and a percent sign: the paths written into the
# launcher and the desktop entry must come through all of them.
prefix="$work/a prefix's \$HOME 100%"
cmake --install "$build" --prefix "$prefix" >install.log 2>&1 || fail "install: $(cat install.log)"

# --- Every file in its place.
for f in bin/tavik bin/tavik-replay libexec/tavik/tavik-launch; do
    [ -f "$prefix/$f" ] && [ -x "$prefix/$f" ] || fail "$f is missing or not executable"
done
for f in share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/mime/packages/$id.xml \
    share/man/man6/tavik.6.gz share/man/man6/tavik-replay.6.gz \
    share/doc/tavik/LICENSE share/doc/tavik/CREDITS share/doc/tavik/copyright; do
    [ -f "$prefix/$f" ] || fail "$f is missing"
done
# tavik-replay's manual page is tavik's, through a link beside it.
[ "$(readlink "$prefix/share/man/man6/tavik-replay.6.gz")" = tavik.6.gz ] ||
    fail "tavik-replay.6.gz is no link to tavik.6.gz"
# The icon at each size: a PNG of that many pixels square, with alpha
# (colour type 6), as its header says.
for size in 16 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ -f "$icon" ] || fail "no ${size} pixel icon"
    [ "$(od -An -tx1 -N8 "$icon" | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$icon is no PNG"
    read -r width height < <(od -An -tu4 --endian=big -j16 -N8 "$icon")
    [ "$width" = "$size" ] && [ "$height" = "$size" ] || fail "icon $size is ${width}x${height}"
    [ "$(od -An -tu1 -j25 -N1 "$icon" | tr -d ' ')" = 6 ] || fail "icon $size has no alpha"
done
# Nothing of the tests, the benchmarks or the build's own tools.
extra=$(cd "$prefix" && find . -type f | grep -Ev "^\./(bin/tavik|bin/tavik-replay|libexec/tavik/tavik-launch|share/(applications|metainfo|mime/packages|man/man6|doc/tavik|icons/hicolor/[0-9]+x[0-9]+/apps)/[^/]+)$" || true)
[ -z "$extra" ] || fail "installed besides: $extra"

# --- The installed programs.
version=$("$prefix/bin/tavik" --version) || fail "tavik --version"
[[ "$version" =~ ^tavik\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "version line: $version"
grep -q "<release version=\"${version#tavik }\"" "$prefix/share/metainfo/$id.metainfo.xml" ||
    fail "the metainfo's release is not $version"
grep -q "^\.TH TAVIK 6 .*\"$version\"" <<<"$(zcat "$prefix/share/man/man6/tavik.6.gz")" ||
    fail "the man page is not of $version"
"$prefix/bin/tavik" --help >game-help.txt || fail "tavik --help"
"$prefix/bin/tavik-replay" --help >replay-help.txt || fail "tavik-replay --help"
set +e
"$prefix/bin/tavik" --no-such-option >out.txt 2>err.txt
status=$?
set -e
[ "$status" -eq 2 ] && [ ! -s out.txt ] && grep -q "^usage: tavik " err.txt ||
    fail "an unknown option gave status $status: $(cat err.txt)"
mkdir run && (cd run && "$prefix/bin/tavik-replay" --save-dir saves --out shots x a "<Esc>" y >out.txt) ||
    fail "the installed replay driver"
[ "$(tail -n 1 run/out.txt)" = "ended: program" ] || fail "replay: $(cat run/out.txt)"
[ -f run/shots/final.png ] || fail "replay wrote no final shot"
[ "$(head -c 1 run/saves/tavik9.sav)" = A ] || fail "replay saved no board in its save folder"
[ ! -e run/tavik9.sav ] || fail "replay saved in the current directory"

# --- The man page: formats without a warning and names every option.
zcat "$prefix/share/man/man6/tavik.6.gz" >tavik.6
warnings=$(groff -man -ww -z -Tutf8 tavik.6 2>&1)
[ -z "$warnings" ] || fail "man page: $warnings"
man_text=$(groff -man -Tutf8 -P-cbou tavik.6 2>/dev/null)
for option in $(grep -oh -- '--[a-z][a-z-]*' game-help.txt replay-help.txt | sort -u); do
    grep -q -- "$option" <<<"$man_text" || fail "the man page does not name $option"
done

# --- The desktop entry and the metainfo, as the validators and a menu see them.
entry="$prefix/share/applications/$id.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate"
# Offline: --no-net leaves out the checks that fetch the metainfo's URLs,
# which fail on a machine without a network; --strict fails on any issue
# above the pedantic ones, an informational one too.
appstreamcli validate --no-net --strict "$prefix/share/metainfo/$id.metainfo.xml" >validate.txt 2>&1 ||
    fail "appstreamcli: $(cat validate.txt)"
grep -qx "Categories=Game;LogicGame;" "$entry" || fail "categories"
grep -qx "Icon=$id" "$entry" || fail "icon name"

# The Exec key as a menu reads it: the string escapes, then the quoting.
mapfile -t exec_argv < <(python3 - "$entry" <<'PY'
import sys
line = next(l for l in open(sys.argv[1], encoding="utf-8") if l.startswith("Exec="))
value, text, i = line[5:].rstrip("\n"), "", 0
while i < len(value):
    if value[i] == "\\" and i + 1 < len(value):
        text += {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}.get(value[i + 1], "\\" + value[i + 1])
        i += 2
    else:
        text += value[i]
        i += 1
args, arg, quoted, i, started = [], "", False, 0, False
while i < len(text):
    c = text[i]
    if quoted and c == "\\" and i + 1 < len(text) and text[i + 1] in '"`$\\':
        arg, i = arg + text[i + 1], i + 2
        continue
    if c == '"':
        quoted, started = not quoted, True
    elif c == " " and not quoted:
        if started or arg:
            args.append(arg)
        arg, started = "", False
    elif c == "%" and i + 1 < len(text) and text[i + 1] == "%":
        arg, i = arg + "%", i + 1
    else:
        arg += c
    i += 1
if started or arg:
    args.append(arg)
print("\n".join(args))
PY
)
[ "${#exec_argv[@]}" -eq 2 ] && [ "${exec_argv[0]}" = "$prefix/libexec/tavik/tavik-launch" ] &&
    [ "${exec_argv[1]}" = "%f" ] || fail "Exec names: ${exec_argv[*]}"
# A menu started with no file leaves the %f out.
exec_argv=("${exec_argv[0]}")

# --- The puzzle file formats: the entry opens both, and the installed
# package file makes a file manager know them by name and a .puz by content.
grep -qx "MimeType=application/x-crossword;application/vnd.ipuz+json;" "$entry" ||
    fail "MimeType: $(grep MimeType "$entry")"
mime_package="$prefix/share/mime/packages/$id.xml"
xmllint --noout "$mime_package" || fail "the MIME package is not well-formed"
mkdir -p mime/packages
cp "$mime_package" mime/packages/
update-mime-database mime || fail "update-mime-database refuses the package"
for type in x-crossword vnd.ipuz+json; do
    [ -e "mime/application/$type.xml" ] || fail "no MIME type application/$type"
done
grep -q '^application/x-crossword:\*\.puz$' mime/globs || fail "globs: $(cat mime/globs)"
grep -q '^application/vnd.ipuz+json:\*\.ipuz$' mime/globs || fail "globs: $(cat mime/globs)"

# --- The launcher: the game runs in the data folder, made on the first start
# (readable by the user alone), wherever the menu was started from.
mkdir elsewhere
# The launcher is started with nothing of this environment but the path and
# what a sanitizer build needs to report (tests/sanitizers/).
clean_env=(PATH="$PATH")
for name in LD_PRELOAD ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    [ -n "${!name:-}" ] && clean_env+=("$name=${!name}")
done
launch() {  # EXPECTED-FOLDER ENV...
    local folder=$1
    shift
    (cd elsewhere && exec env -i "${clean_env[@]}" "${display_env[@]}" "$@" "${exec_argv[@]}" \
        </dev/null >"$work/launch.out" 2>&1) &
    game_pid=$!
    local exe="" cwd=""
    for _ in $(seq 100); do
        exe=$(readlink "/proc/$game_pid/exe" 2>/dev/null) || true
        cwd=$(readlink "/proc/$game_pid/cwd" 2>/dev/null) || true
        [ "$exe" = "$prefix/bin/tavik" ] && break
        kill -0 "$game_pid" 2>/dev/null || fail "the launcher ended: $(cat "$work/launch.out")"
        sleep 0.1
    done
    [ "$exe" = "$prefix/bin/tavik" ] || fail "the launcher started $exe"
    launched_args=$(tr '\0' '\n' <"/proc/$game_pid/cmdline" | tail -n +2)
    [ "$cwd" = "$folder" ] || fail "the game runs in $cwd, not $folder"
    [ "$(stat -c %a "$folder")" = 700 ] || fail "$folder has mode $(stat -c %a "$folder")"
    # A close request on the title screen ends the game without writing;
    # it is sent once the game catches SIGTERM (bit 15 of SigCgt).
    local caught=0
    for _ in $(seq 100); do
        caught=$(awk '/^SigCgt:/ { print $2 }' "/proc/$game_pid/status" 2>/dev/null) || true
        [ -n "$caught" ] && (((0x$caught >> 14) & 1)) && break
        sleep 0.1
    done
    kill -TERM "$game_pid"
    local status=0
    wait "$game_pid" || status=$?
    game_pid=""
    [ "$status" -eq 0 ] || fail "the game ended with status $status: $(cat "$work/launch.out")"
}
launch "$work/data/tavik" HOME="$work/home" XDG_DATA_HOME="$work/data"
launch "$work/data/tavik" HOME="$work/home" XDG_DATA_HOME="$work/data"  # found again
launch "$work/home/.local/share/tavik" HOME="$work/home"
launch "$work/other/.local/share/tavik" HOME="$work/other" XDG_DATA_HOME="relative/data"
[ -z "$(ls -A elsewhere)" ] || fail "the game wrote where the menu started it: $(ls -A elsewhere)"
# A puzzle file named from where the menu started it reaches the game by a
# name that holds from the game's folder.
mkdir puzzles
cp "$source_dir/tests/data/puzzles/grid-15x15.puz" puzzles/daily.puz
exec_argv+=(../puzzles/daily.puz)
launch "$work/data/tavik" HOME="$work/home" XDG_DATA_HOME="$work/data"
grep -qx "$work/elsewhere/../puzzles/daily.puz" <<<"$launched_args" ||
    fail "the game was given: $launched_args"
unset 'exec_argv[1]'
# With no home to keep the folder in, it says so and starts nothing.
set +e
(cd elsewhere && env -i "${clean_env[@]}" "${exec_argv[@]}" >"$work/launch.out" 2>&1)
status=$?
set -e
[ "$status" -eq 1 ] && [ "$(wc -l <launch.out)" -eq 1 ] && grep -q "^tavik: " launch.out ||
    fail "without a home: status $status, $(cat launch.out)"
echo "ok"
