#pragma once
// Waiting on a descriptor, for a backend that sleeps on a connection of its
// own (the window on its X connection).

namespace tavik {

// Sleeps until `fd` has something to read, a signal arrives or `timeout_ms`
// passes (-1: no end; 0: does not sleep). Whether there is something to read.
bool wait_readable(int fd, int timeout_ms);

}  // namespace tavik
