# The readers' libraries for a build that cannot take the build machine's
# (the web page, Windows): compiled into tavik_puzzle's link from Debian's
# source packages of cJSON, pugixml, minizip and zlib, which
# scripts/run-web and scripts/build-windows unpack into
# TAVIK_READER_SOURCES. Windows takes the zlib it already builds for libpng.
set(TAVIK_READER_SOURCES "" CACHE PATH
    "Where Debian's source packages cjson, pugixml, minizip and zlib are unpacked")
function(tavik_reader_source var package)
    file(GLOB found LIST_DIRECTORIES true ${TAVIK_READER_SOURCES}/${package}-[0-9]*)
    list(FILTER found EXCLUDE REGEX "\\.(tar|dsc|xz|gz|bz2)")
    if(NOT found)
        message(FATAL_ERROR "No source of ${package} in TAVIK_READER_SOURCES "
                            "(${TAVIK_READER_SOURCES}): scripts/run-web and "
                            "scripts/build-windows unpack it")
    endif()
    list(GET found 0 dir)
    set(${var} ${dir} PARENT_SCOPE)
endfunction()
enable_language(C)
tavik_reader_source(cjson_dir cjson)
tavik_reader_source(pugixml_dir pugixml)

add_library(tavik_cjson STATIC ${cjson_dir}/cJSON.c)
target_include_directories(tavik_cjson SYSTEM PUBLIC ${cjson_dir})
if(EMSCRIPTEN)
    # Its numbers converted by the readers' own (puzzle/json_number.h).
    target_compile_definitions(tavik_cjson PRIVATE strtod=tavik_json_number)
endif()
tavik_reader_source(minizip_dir minizip)

# Only the DOM parser: no XPath, no exceptions, no STL interface.
add_library(tavik_pugixml STATIC ${pugixml_dir}/src/pugixml.cpp)
target_include_directories(tavik_pugixml SYSTEM PUBLIC ${pugixml_dir}/src)
target_compile_definitions(tavik_pugixml PUBLIC PUGIXML_NO_XPATH PUGIXML_NO_EXCEPTIONS
                                                PUGIXML_NO_STL)
# Only reading: no decryption (an encrypted file is refused), plain stdio.
add_library(tavik_minizip STATIC ${minizip_dir}/unzip.c ${minizip_dir}/ioapi.c)
target_include_directories(tavik_minizip SYSTEM PUBLIC ${minizip_dir})
target_compile_definitions(tavik_minizip PRIVATE NOUNCRYPT USE_FILE32API)
if(EMSCRIPTEN)
    set_source_files_properties(${minizip_dir}/ioapi.c PROPERTIES COMPILE_OPTIONS
        "-include;${CMAKE_CURRENT_LIST_DIR}/minizip-no-files.h")
endif()
if(WIN32)
    pkg_check_modules(ZLIB_WINDOWS REQUIRED IMPORTED_TARGET zlib)
    target_link_libraries(tavik_minizip PUBLIC PkgConfig::ZLIB_WINDOWS)
else()
    # Only inflating.
    tavik_reader_source(zlib_dir zlib)
    add_library(tavik_zlib STATIC ${zlib_dir}/adler32.c ${zlib_dir}/crc32.c ${zlib_dir}/inffast.c
                                  ${zlib_dir}/inflate.c ${zlib_dir}/inftrees.c ${zlib_dir}/zutil.c)
    target_include_directories(tavik_zlib SYSTEM PUBLIC ${zlib_dir})
    # Its tables made when first needed rather than stored in the wasm, and
    # no gzip wrapper: a zip archive holds raw deflate data.
    target_compile_definitions(tavik_zlib PRIVATE DYNAMIC_CRC_TABLE BUILDFIXED NO_GZIP Z_TESTW=)
    target_compile_options(tavik_zlib PRIVATE -w)
    target_link_libraries(tavik_minizip PUBLIC tavik_zlib)
endif()
# Their own code is theirs: the project's warnings are not asked of it.
target_compile_options(tavik_cjson PRIVATE -w)
target_compile_options(tavik_pugixml PRIVATE -w)
target_compile_options(tavik_minizip PRIVATE -w)
target_link_libraries(tavik_puzzle PRIVATE tavik_cjson tavik_pugixml tavik_minizip)
