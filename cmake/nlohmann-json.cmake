# Debian's header-only JSON library, for the room's messages and the tests,
# as the interface target tavik_nlohmann_json. A cross build's compiler must
# not search the build machine's /usr/include, so the library's own folder
# is linked into an include root of its own.
find_path(TAVIK_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH)
if(NOT TAVIK_JSON_INCLUDE)
    message(FATAL_ERROR "nlohmann/json.hpp not found: scripts/setup.sh installs nlohmann-json3-dev")
endif()
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/include/json)
file(CREATE_LINK ${TAVIK_JSON_INCLUDE}/nlohmann ${CMAKE_BINARY_DIR}/include/json/nlohmann SYMBOLIC)
add_library(tavik_nlohmann_json INTERFACE)
target_include_directories(tavik_nlohmann_json SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/include/json)
