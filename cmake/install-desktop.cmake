# Run by `cmake --install` (and by CPack): writes the menu's launcher and the
# desktop entry, which name the installed programs by their full paths, and
# installs them. Those paths are known only now: `cmake --install --prefix`
# may install elsewhere than the build was configured for.
#
# Set before it runs: TAVIK_SOURCE_DIR, TAVIK_BINARY_DIR, TAVIK_APP_ID,
# TAVIK_PROGRAM_PATH (where install-layout.cmake put the programs),
# TAVIK_LIBEXECDIR and TAVIK_DATADIR (the install directories, relative to
# the prefix or absolute).

function(tavik_installed_path out dir name)
    if(IS_ABSOLUTE "${dir}")
        set(${out} "${dir}/${name}" PARENT_SCOPE)
    else()
        set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}/${name}" PARENT_SCOPE)
    endif()
endfunction()

set(game "${TAVIK_PROGRAM_PATH}/tavik")
tavik_installed_path(launcher_dir "${TAVIK_LIBEXECDIR}" tavik)
tavik_installed_path(applications_dir "${TAVIK_DATADIR}" applications)
set(launcher "${launcher_dir}/tavik-launch")
if("${game}${launcher}" MATCHES "[\n\r]")
    message(FATAL_ERROR "tavik: the install paths hold a line break, which no desktop entry can name")
endif()

# The game's path in the launcher, quoted for the shell: within single
# quotes nothing is special but the quote itself.
string(REPLACE "'" "'\\''" quoted "${game}")
set(TAVIK_GAME_QUOTED "'${quoted}'")

# The launcher's path in the desktop entry's Exec key: in double quotes,
# with the characters special there escaped, then escaped again as the key's
# string value; a literal percent sign is doubled.
set(exec "${launcher}")
string(REPLACE "\\" "\\\\" exec "${exec}")
foreach(special "\"" "`" "$")
    string(REPLACE "${special}" "\\${special}" exec "${exec}")
endforeach()
set(exec "\"${exec}\"")
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
set(TAVIK_LAUNCHER_EXEC "${exec}")

# Written apart for each destination, so that installs into several prefixes
# at once (the tests, a package build) never share a file.
string(MD5 key "$ENV{DESTDIR}|${CMAKE_INSTALL_PREFIX}")
set(staged "${TAVIK_BINARY_DIR}/installing/${key}")
configure_file("${TAVIK_SOURCE_DIR}/dist/tavik-launch.in" "${staged}/tavik-launch" @ONLY)
configure_file("${TAVIK_SOURCE_DIR}/dist/${TAVIK_APP_ID}.desktop.in"
               "${staged}/${TAVIK_APP_ID}.desktop" @ONLY)

file(INSTALL "${staged}/tavik-launch" DESTINATION "${launcher_dir}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                      WORLD_READ WORLD_EXECUTE)
file(INSTALL "${staged}/${TAVIK_APP_ID}.desktop" DESTINATION "${applications_dir}")
file(REMOVE_RECURSE "${staged}")
