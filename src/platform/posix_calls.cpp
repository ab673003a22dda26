// The real POSIX calls under the file system's protocol: plain calls on
// names relative to the current directory, each returning 0 or its errno.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix_file_system.h"

namespace tavik {

namespace {

// A call interrupted by a signal is simply made again.
template <typename Call>
auto retry(Call call) {
    for (;;) {
        auto result = call();
        if (result >= 0 || errno != EINTR) return result;
    }
}

class RealCalls final : public PosixCalls {
  public:
    // Only a regular file is read. Something else in its place (a directory,
    // a pipe, a terminal) is refused at once: a pipe or a terminal would keep
    // the start waiting for bytes that may never come. The open itself does
    // not wait either, which a pipe without a writer would make it do.
    int open_read(const std::string& name, int& fd) override {
        const int result = retry(
            [&] { return ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK); });
        if (result < 0) return errno;
        struct stat status {};
        int error = ::fstat(result, &status) == 0 ? 0 : errno;
        if (error == 0 && !S_ISREG(status.st_mode))
            error = S_ISDIR(status.st_mode) ? EISDIR : ENXIO;
        if (error != 0) {
            ::close(result);
            return error;
        }
        fd = result;
        return 0;
    }

    int read(int fd, char* buffer, size_t size, size_t& got) override {
        got = 0;
        const ssize_t n = retry([&] { return ::read(fd, buffer, size); });
        if (n < 0) return errno;
        got = size_t(n);
        return 0;
    }

    int create_exclusive(const std::string& name, int& fd) override {
        const int result = retry([&] {
            return ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        });
        if (result < 0) return errno;
        fd = result;
        return 0;
    }

    int write(int fd, const char* data, size_t size, size_t& written) override {
        written = 0;
        const ssize_t n = retry([&] { return ::write(fd, data, size); });
        if (n < 0) return errno;
        written = size_t(n);
        return 0;
    }

    int flush(int fd) override { return ::fsync(fd) == 0 ? 0 : errno; }

    // Not retried on EINTR: on Linux the descriptor is gone either way.
    int close(int fd) override { return ::close(fd) == 0 ? 0 : errno; }

    int rename(const std::string& from, const std::string& to) override {
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }

    int remove(const std::string& name) override { return ::unlink(name.c_str()) == 0 ? 0 : errno; }

    int sync_directory(const std::string& directory) override {
        const int fd =
            retry([&] { return ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
        if (fd < 0) return errno;
        const int result = ::fsync(fd) == 0 ? 0 : errno;
        ::close(fd);
        return result;
    }

    long process_id() override { return long(::getpid()); }
};

}  // namespace

PosixCalls& posix_calls() {
    static RealCalls calls;
    return calls;
}

}  // namespace tavik
