#include "platform/posix/wait.h"

#include <poll.h>

namespace tavik {

bool wait_readable(int fd, int timeout_ms) {
    pollfd watched{fd, POLLIN, 0};
    return poll(&watched, 1, timeout_ms) > 0;
}

}  // namespace tavik
