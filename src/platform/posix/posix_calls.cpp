// The real POSIX calls under the file system's protocol: plain calls on
// names relative to the current directory, each returning 0 or its errno.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/posix/posix_file_system.h"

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

    int create_anonymous(const std::string& directory, int& fd) override {
        const int result = retry(
            [&] { return ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666); });
        if (result < 0) return errno;
        fd = result;
        return 0;
    }

    // Through the descriptor's entry in /proc, which any process may use; a
    // descriptor itself (AT_EMPTY_PATH) only with a capability most lack.
    int link_anonymous(int fd, const std::string& name) override {
        const std::string path = "/proc/self/fd/" + std::to_string(fd);
        if (::linkat(AT_FDCWD, path.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        const int error = errno;
        if (error != ENOENT) return error;
        return ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
    }

    int create_exclusive(const std::string& name, int& fd) override {
        const int result = retry([&] {
            return ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        });
        if (result < 0) return errno;
        fd = result;
        return 0;
    }

    int resolve_links(const std::string& name, std::string& target) override {
        struct stat status {};
        if (::lstat(name.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            target = name;
            return 0;
        }
        char* resolved = ::realpath(name.c_str(), nullptr);
        if (resolved == nullptr) return errno;
        target = resolved;
        std::free(resolved);
        return 0;
    }

    int permissions(const std::string& name, unsigned& mode) override {
        struct stat status {};
        if (::stat(name.c_str(), &status) != 0) return errno;
        if (!S_ISREG(status.st_mode)) return S_ISDIR(status.st_mode) ? EISDIR : ENXIO;
        mode = unsigned(status.st_mode) & 0777u;
        return 0;
    }

    // Leaves bits that are already right alone: a file system without
    // permission bits of its own may refuse any change at all.
    int set_permissions(int fd, unsigned mode) override {
        struct stat status {};
        if (::fstat(fd, &status) != 0) return errno;
        if ((unsigned(status.st_mode) & 0777u) == mode) return 0;
        return retry([&] { return ::fchmod(fd, mode_t(mode)); }) == 0 ? 0 : errno;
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

    int make_directory(const std::string& name, unsigned mode) override {
        return ::mkdir(name.c_str(), mode_t(mode)) == 0 ? 0 : errno;
    }

    int sync_directory(const std::string& directory) override {
        const int fd =
            retry([&] { return ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
        if (fd < 0) return errno;
        const int result = ::fsync(fd) == 0 ? 0 : errno;
        ::close(fd);
        return result;
    }

    int list_directory(const std::string& directory, std::vector<std::string>& names) override {
        DIR* dir = ::opendir(directory.c_str());
        if (dir == nullptr) return errno;
        errno = 0;
        while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
        const int error = errno;
        ::closedir(dir);
        return error;
    }

    long process_id() override { return long(::getpid()); }

    // A process of another user answers EPERM, yet it runs.
    bool process_exists(long id) override {
        if (id <= 0 || id > INT_MAX) return false;
        return ::kill(pid_t(id), 0) == 0 || errno == EPERM;
    }
};

}  // namespace

PosixCalls& posix_calls() {
    static RealCalls calls;
    return calls;
}

}  // namespace tavik
