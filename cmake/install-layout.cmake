# Run by `cmake --install` (and by CPack) before anything is installed:
# chooses where the programs and the documents go, for the layout asked for.
#
#   TAVIK_INSTALL_LAYOUT=debian (in the environment; CPack sets it, see
#   cmake/package-layout.cmake): the Debian package. The programs go to
#   games/, where the distribution keeps its games; the licence's text is
#   in the copyright file, and the package's changelog and its lintian
#   overrides come with it.
#   Otherwise: an install into a prefix, the programs in the bin directory.
#
# Set before it runs: TAVIK_BINDIR, TAVIK_STRIP. Sets TAVIK_PROGRAM_DIR (the
# programs' directory, relative to the prefix) and TAVIK_PROGRAM_PATH (the
# same, absolute), TAVIK_DEBIAN_LAYOUT, and defines tavik_install_document()
# and tavik_finish_programs().

if("$ENV{TAVIK_INSTALL_LAYOUT}" STREQUAL "debian")
    set(TAVIK_DEBIAN_LAYOUT ON)
    set(TAVIK_PROGRAM_DIR games)
elseif("$ENV{TAVIK_INSTALL_LAYOUT}" STREQUAL "")
    set(TAVIK_DEBIAN_LAYOUT OFF)
    set(TAVIK_PROGRAM_DIR "${TAVIK_BINDIR}")
else()
    message(FATAL_ERROR "tavik: TAVIK_INSTALL_LAYOUT is \"$ENV{TAVIK_INSTALL_LAYOUT}\"; "
                        "it is \"debian\" or not set")
endif()
# The install rules place the programs relative to the prefix; an absolute
# directory is reached from it.
if(IS_ABSOLUTE "${TAVIK_PROGRAM_DIR}")
    set(TAVIK_PROGRAM_PATH "${TAVIK_PROGRAM_DIR}")
    file(RELATIVE_PATH TAVIK_PROGRAM_DIR "${CMAKE_INSTALL_PREFIX}" "${TAVIK_PROGRAM_DIR}")
else()
    set(TAVIK_PROGRAM_PATH "${CMAKE_INSTALL_PREFIX}/${TAVIK_PROGRAM_DIR}")
endif()

# Installs FILE into DIR (relative to the prefix, or absolute), as NAME if
# one is given, in the LAYOUT named: "debian" or "prefix".
function(tavik_install_document layout file dir)
    if(TAVIK_DEBIAN_LAYOUT)
        set(current debian)
    else()
        set(current prefix)
    endif()
    if(NOT layout STREQUAL current)
        return()
    endif()
    if(NOT IS_ABSOLUTE "${dir}")
        set(dir "${CMAKE_INSTALL_PREFIX}/${dir}")
    endif()
    set(rename "")
    if(ARGC GREATER 3)
        set(rename RENAME "${ARGV3}")
    endif()
    file(INSTALL "${file}" DESTINATION "${dir}" ${rename})
endfunction()

# In the package, the stripped programs also lose the compiler's notes
# (.comment), which nothing at run time reads.
function(tavik_finish_programs)
    if(NOT TAVIK_DEBIAN_LAYOUT OR NOT CMAKE_INSTALL_DO_STRIP OR NOT TAVIK_STRIP)
        return()
    endif()
    foreach(program ${ARGN})
        set(path "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${TAVIK_PROGRAM_DIR}/${program}")
        execute_process(COMMAND "${TAVIK_STRIP}" --remove-section=.comment
                                --remove-section=.note "${path}"
                        COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
endfunction()
