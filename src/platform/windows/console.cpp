#include "platform/windows/console.h"

#include <io.h>
#include <windows.h>

#include <cstdio>

namespace tavik {

namespace {

// Whether the C library's stream already writes somewhere.
bool connected(FILE* stream) {
    const int fd = _fileno(stream);
    return fd >= 0 && _get_osfhandle(fd) >= 0;
}

}  // namespace

void use_parent_console() {
    const bool out = connected(stdout), err = connected(stderr);
    if (out && err) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (!out) std::freopen("CONOUT$", "w", stdout);
    if (!err) std::freopen("CONOUT$", "w", stderr);
}

}  // namespace tavik
