#include <csignal>
#include <string>
#include <vector>

#include "app/replay/replay.h"

int main(int argc, char** argv) {
#ifdef SIGXFSZ
    // Past a file-size limit a write then fails with EFBIG, and the shot or
    // the save fails as any other write does, instead of the driver being
    // killed with a file half written.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    return tavik::replay::main(std::vector<std::string>(argv + 1, argv + argc));
}
