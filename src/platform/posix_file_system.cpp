#include "platform/file_system.h"
// Placeholder until the real file system lands.
namespace tavik {
namespace {
class Null final : public FileSystem {
    int open_read(const std::string&, int&) override { return 2; }
    int read(int, char*, size_t, size_t& got) override { got = 0; return 0; }
    int create_exclusive(const std::string&, int&) override { return 30; }
    int write(int, const char*, size_t) override { return 30; }
    int flush(int) override { return 0; }
    int close(int) override { return 0; }
    int rename(const std::string&, const std::string&) override { return 30; }
    int remove(const std::string&) override { return 0; }
    int sync_directory(const std::string&) override { return 0; }
};
}  // namespace
FileSystem& posix_file_system() { static Null fs; return fs; }
}  // namespace tavik
