#!/usr/bin/env bash
# The layering the build keeps: the include rules' check passes on the
# sources and fails on each kind of include that breaks a rule; and the
# rules every backend must follow are kept once, by the seam, not copied
# into the backends.
set -euo pipefail
source_dir=$(realpath "$(dirname "$0")/../..")
check=$source_dir/cmake/check-includes.cmake
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake -DTAVIK_SRC="$source_dir/src" -P "$check" >"$work/out" 2>&1 ||
    fail "the sources break the include rules: $(cat "$work/out")"

# A copy of the sources with one include added, which the check must refuse
# (or, where the rule allows it, accept).
try() {  # FILE LINE EXPECTED(pass|fail)
    rm -rf "$work/src"
    cp -r "$source_dir/src" "$work/src"
    mkdir -p "$(dirname "$work/src/$1")"
    printf '%s\n' "$2" >>"$work/src/$1"
    local status=0
    cmake -DTAVIK_SRC="$work/src" -P "$check" >"$work/out" 2>&1 || status=$?
    case $3 in
        pass) [ "$status" -eq 0 ] || fail "$2 in $1 was refused: $(cat "$work/out")" ;;
        fail)
            [ "$status" -ne 0 ] || fail "$2 in $1 was let through"
            grep -q "src/$1: $2" "$work/out" || fail "$2 in $1 not named: $(cat "$work/out")"
            ;;
    esac
}
try game/flow.cpp '#include <unistd.h>' fail
try app/tavik_main.cpp '#include <csignal>' fail
try platform/sdl/x11_window.cpp '#include <poll.h>' fail
try screen/screen.h '#include <sys/stat.h>' fail
try platform/windows/new.cpp '#  include <fcntl.h>' fail
try game/game.h '#include "platform/sdl/sdl_platform.h"' fail
try platform/headless/headless.cpp '#include <platform/sdl/sdl_platform.h>' fail
try platform/posix/process.cpp '#include <sys/wait.h>' pass
try app/tavik_main.cpp '#include "platform/sdl/sdl_platform.h"' pass
try platform/sdl/keys/keys.cpp '#include "platform/sdl/sdl_platform.h"' pass
try game/game.cpp '#include "platform/x11/x11_platform.h"' fail
try platform/sdl/sdl_platform.cpp '#include <platform/x11/x11_platform.h>' fail
try app/tavik_main.cpp '#include "platform/x11/x11_platform.h"' pass
try platform/x11/keys/keys.cpp '#include "platform/x11/x11_platform.h"' pass
try screen/screen.cpp '#include <X11/Xlib.h>' fail
try app/tavik_main.cpp '#  include <X11/keysym.h>' fail
try platform/sdl/sdl_platform.cpp '#include <X11/Xutil.h>' fail
try platform/x11/x11_platform.cpp '#include <X11/Xlib.h>' pass
try platform/x11/keys/keys.cpp '#include <X11/keysym.h>' pass
try platform/sdl/x11_window.cpp '#include <X11/Xlib.h>' pass
try app/replay/replay.cpp '#include <cairo.h>' fail
try game/board.cpp '#include <cairo-pdf.h>' fail
try puzzle/text.cpp '#include <fontconfig/fontconfig.h>' fail
try screen/screen.cpp '# include <ft2build.h>' fail
try print/print.cpp '#include <cairo-ft.h>' pass
try print/typesetter.h '#include <fontconfig/fontconfig.h>' pass

# The seam's rules in one place: the close requests' count and the idle
# poll only in the seam, the code page 437 reverse lookup only in screen/.
only_in() {  # PATTERN FILE...
    local pattern=$1
    shift
    local found
    found=$(cd "$source_dir" && grep -rlE -- "$pattern" src | sort)
    local expected
    expected=$(printf '%s\n' "$@" | sort)
    [ "$found" = "$expected" ] || fail "'$pattern' is in: $(echo $found); expected only: $*"
}
only_in 'close_requests_' src/platform/platform.h src/platform/platform.cpp
only_in 'idle_polls' src/platform/platform.h src/platform/platform.cpp
only_in 'unicode_to_cp437\(char32_t' src/screen/cp437.h src/screen/cp437.cpp
# The replay tokens have one table and one reader, which the replay script
# and the page both use.
only_in '"<PgUp>"' src/input/replay_tokens.cpp
# Nobody else turns code points back into codes by searching the table.
if (cd "$source_dir" && grep -rnE 'cp437_to_unicode\((uint8_t\()?code' src | grep -v '^src/screen/'); then
    fail "a code page 437 reverse lookup outside src/screen/"
fi
# The board model knows no pixels, keys or backends (its include root holds
# only the puzzle and the core besides its own folder).
if (cd "$source_dir" && grep -rnE '#include [<"](screen|platform|input|game)/' src/board); then
    fail "the board model includes a layer above it"
fi
echo "layering test passed"
