#include "platform/posix/shared_memory.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

namespace tavik {

SharedMemory make_shared_memory(std::size_t bytes) {
    SharedMemory memory;
    memory.id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (memory.id < 0) return memory;
    void* address = shmat(memory.id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(memory.id, IPC_RMID, nullptr);
        memory.id = -1;
        return memory;
    }
    memory.address = address;
    return memory;
}

void release_shared_memory(const SharedMemory& memory) {
    if (memory.id >= 0) shmctl(memory.id, IPC_RMID, nullptr);
}

void detach_shared_memory(SharedMemory& memory) {
    if (memory.address) shmdt(memory.address);
    memory.address = nullptr;
}

long process_id() {
    return long(getpid());
}

}  // namespace tavik
