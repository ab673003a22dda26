# The include rules the include roots cannot enforce, checked over every
# source file at each build (cmake -DTAVIK_SRC=... -P check-includes.cmake):
#
# - a POSIX header (unistd.h, fcntl.h, poll.h, signal.h / csignal,
#   sys/*.h, ...) only in src/platform/posix/, so that every other folder
#   builds for Windows as it is;
# - the X11 headers (X11/...) only in src/platform/x11/ and the SDL
#   backend's X11 helper (src/platform/sdl/x11_window.*): Xlib's names
#   (KeyPress, Status, None, ...) clash with the game's;
# - each window backend's header only in its own folder and src/app/ (the
#   include roots refuse it elsewhere too; this says where it was);
# - Cairo's and the font libraries' headers (cairo*.h, fontconfig/...,
#   FreeType's) only in src/print/, the one folder that needs them, which
#   the page and the Windows build leave out.
#
# Each include that breaks a rule is listed, and the build fails.
if(NOT TAVIK_SRC)
    message(FATAL_ERROR "check-includes.cmake needs -DTAVIK_SRC=<the src folder>")
endif()

set(posix_headers
    "unistd\\.h" "fcntl\\.h" "poll\\.h" "signal\\.h" "csignal" "dirent\\.h" "pthread\\.h"
    "termios\\.h" "spawn\\.h" "sched\\.h" "pwd\\.h" "grp\\.h" "dlfcn\\.h" "syslog\\.h"
    "netdb\\.h" "semaphore\\.h" "sys/[^>]*" "arpa/[^>]*" "netinet/[^>]*")
list(JOIN posix_headers "|" posix_pattern)
set(posix_include "^[ \t]*#[ \t]*include[ \t]*<(${posix_pattern})>")
set(sdl_include "^[ \t]*#[ \t]*include[ \t]*[<\"]platform/sdl/sdl_platform\\.h[\">]")
set(x11_include "^[ \t]*#[ \t]*include[ \t]*[<\"]platform/x11/x11_platform\\.h[\">]")
set(x11_header "^[ \t]*#[ \t]*include[ \t]*<X11/[^>]*>")
set(print_header
    "^[ \t]*#[ \t]*include[ \t]*<(cairo[^>]*|fontconfig/[^>]*|ft2build\\.h|freetype/[^>]*)>")

# A file outside the folders `allowed` names that includes what `pattern`
# matches breaks a layer: said as `why`.
function(refuse pattern allowed why)
    if(name MATCHES "${allowed}")
        return()
    endif()
    file(STRINGS ${source} lines REGEX "${pattern}")
    foreach(line ${lines})
        string(STRIP "${line}" line)
        list(APPEND broken "src/${name}: ${line} (${why})")
    endforeach()
    set(broken "${broken}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources ${TAVIK_SRC}/*.h ${TAVIK_SRC}/*.cpp)
set(broken "")
foreach(source ${sources})
    file(RELATIVE_PATH name ${TAVIK_SRC} ${source})
    refuse("${posix_include}" "^platform/posix/" "POSIX headers belong in src/platform/posix/")
    refuse("${sdl_include}" "^(platform/sdl|app)/" "only src/platform/sdl/ and src/app/ see the window")
    refuse("${x11_include}" "^(platform/x11|app)/" "only src/platform/x11/ and src/app/ see the window")
    refuse("${x11_header}" "^(platform/x11/|platform/sdl/x11_window\\.)"
           "the X11 headers belong in src/platform/x11/")
    refuse("${print_header}" "^print/" "Cairo and the font libraries belong in src/print/")
endforeach()

if(broken)
    list(JOIN broken "\n  " listed)
    message(FATAL_ERROR "Includes that break the layering:\n  ${listed}")
endif()
