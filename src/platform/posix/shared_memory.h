#pragma once
// Memory shared with another process on the same machine (the X server,
// for the window's pixels), for a backend that hands its picture over
// without copying it through a socket.

#include <cstddef>

namespace tavik {

struct SharedMemory {
    int id = -1;              // the segment's name for the other process
    void* address = nullptr;  // where it lies in this one
    bool ok() const { return address != nullptr; }
};

// A new private segment of `bytes`, readable and writable by this user
// only, attached here; not ok() when the system refuses it.
SharedMemory make_shared_memory(std::size_t bytes);

// Marks the segment to go once every process has let go of it: after the
// other process has attached it, nothing is left behind should this one
// end abruptly.
void release_shared_memory(const SharedMemory& memory);

// Lets go of the segment in this process.
void detach_shared_memory(SharedMemory& memory);

// This process's id, as the window tells it to the window manager.
long process_id();

}  // namespace tavik
