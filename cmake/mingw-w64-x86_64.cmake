# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the POSIX
# threads variant, which has std::thread and std::mutex).
#
#     cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DTAVIK_WINDOWS_PREFIX=DIR ...
#
# DIR holds the static libraries built for Windows (SDL2, libpng, zlib,
# GoogleTest) with their pkg-config and CMake files; scripts/build-windows
# makes it. Nothing of the build machine's own libraries is ever found.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)
set(CMAKE_AR ${triplet}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${triplet}-gcc-ranlib-posix CACHE FILEPATH "")

set(TAVIK_WINDOWS_PREFIX "" CACHE PATH "The static libraries built for Windows")
set(CMAKE_FIND_ROOT_PATH /usr/${triplet} ${TAVIK_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config sees only the Windows libraries, with what their static
# linking needs (libpng's zlib).
if(TAVIK_WINDOWS_PREFIX)
    set(ENV{PKG_CONFIG_LIBDIR} ${TAVIK_WINDOWS_PREFIX}/lib/pkgconfig)
    set(ENV{PKG_CONFIG_PATH} "")
endif()
set(PKG_CONFIG_ARGN --static)

# One executable that needs no DLL beside it: the C and C++ runtimes and the
# threads library are linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
