#include <string>
#include <vector>

#include "app/replay/replay.h"
#ifndef _WIN32
#include "platform/posix/process.h"
#endif

int main(int argc, char** argv) {
#ifndef _WIN32
    // A shot or the save past a file-size limit fails as any other write
    // does, instead of the driver being killed with a file half written.
    tavik::ignore_file_size_signal();
#endif
    return tavik::replay::main(std::vector<std::string>(argv + 1, argv + argc));
}
