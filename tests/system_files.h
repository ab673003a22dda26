#pragma once
// The file system of the machine the tests run on: its real files, relative
// to the current directory.

#ifdef _WIN32
#include "platform/windows/windows_file_system.h"
#else
#include "platform/posix/posix_file_system.h"
#endif

namespace tavik::testing {

inline FileSystem& system_files() {
#ifdef _WIN32
    return windows_file_system();
#else
    return posix_file_system();
#endif
}

}  // namespace tavik::testing
