// The real file system: plain POSIX calls on names relative to the current
// directory. Every call returns 0 or the errno it failed with; nothing here
// keeps state, so a file is open only between its open and its close.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/file_system.h"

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

class PosixFileSystem final : public FileSystem {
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

    // Writes all of it: a short write goes on from where it stopped.
    int write(int fd, const char* data, size_t size) override {
        while (size > 0) {
            const ssize_t n = retry([&] { return ::write(fd, data, size); });
            if (n < 0) return errno;
            if (n == 0) return EIO;
            data += n;
            size -= size_t(n);
        }
        return 0;
    }

    int flush(int fd) override { return ::fsync(fd) == 0 ? 0 : errno; }

    // Not retried on EINTR: on Linux the descriptor is gone either way.
    int close(int fd) override { return ::close(fd) == 0 ? 0 : errno; }

    int rename(const std::string& from, const std::string& to) override {
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }

    int remove(const std::string& name) override { return ::unlink(name.c_str()) == 0 ? 0 : errno; }

    int sync_directory(const std::string& name_in_directory) override {
        const auto slash = name_in_directory.rfind('/');
        const std::string directory = slash == std::string::npos ? "."
                                      : slash == 0               ? "/"
                                                   : name_in_directory.substr(0, slash);
        const int fd =
            retry([&] { return ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
        if (fd < 0) return errno;
        const int result = ::fsync(fd) == 0 ? 0 : errno;
        ::close(fd);
        // Some file systems cannot sync a directory; the rename has happened anyway.
        return result == EINVAL ? 0 : result;
    }
};

}  // namespace

FileSystem& posix_file_system() {
    static PosixFileSystem files;
    return files;
}

}  // namespace tavik
