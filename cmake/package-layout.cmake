# CPack's project configuration (CPACK_PROJECT_CONFIG_FILE): the Debian
# package installs in the Debian layout (cmake/install-layout.cmake).
if(CPACK_GENERATOR STREQUAL "DEB")
    set(ENV{TAVIK_INSTALL_LAYOUT} debian)
else()
    unset(ENV{TAVIK_INSTALL_LAYOUT})
endif()
