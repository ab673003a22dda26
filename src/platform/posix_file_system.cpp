// Reading a file whole within a bound, and replacing one atomically, over
// the POSIX calls. A file is open only within one of these two functions.
#include "platform/posix_file_system.h"

#include <cerrno>
#include <string>

namespace tavik {

namespace {

// The directory a name lies in, for syncing it after a rename.
std::string directory_of(const std::string& name) {
    const auto slash = name.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

// Writes all of it: a short write goes on from where it stopped.
int write_all(PosixCalls& calls, int fd, std::string_view data) {
    while (!data.empty()) {
        size_t written = 0;
        if (const int error = calls.write(fd, data.data(), data.size(), written)) return error;
        if (written == 0) return EIO;
        data.remove_prefix(written);
    }
    return 0;
}

}  // namespace

ReadOutcome PosixFileSystem::read_file(const std::string& name, size_t limit) {
    ReadOutcome outcome;
    int fd = -1;
    if ((outcome.open_error = calls_.open_read(name, fd)) != 0) return outcome;
    std::string& bytes = outcome.bytes;
    bytes.resize(limit);
    size_t total = 0;
    while (total < limit) {
        size_t got = 0;
        outcome.read_error = calls_.read(fd, bytes.data() + total, limit - total, got);
        if (outcome.read_error != 0) break;
        if (got == 0) {
            outcome.at_end = true;
            break;
        }
        total += got;
    }
    bytes.resize(total);
    outcome.close_error = calls_.close(fd);
    return outcome;
}

// The new contents go to a fresh file beside the old one, which is flushed
// to disk and only then renamed over it. Whatever step fails, the old file
// stays as it was and the temporary file is removed again.
ReplaceOutcome PosixFileSystem::replace_file(const std::string& name, std::string_view contents) {
    const std::string prefix = name + ".tmp-" + std::to_string(calls_.process_id()) + "-";
    std::string temporary;
    int fd = -1;
    int error = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = prefix + std::to_string(attempt);
        error = calls_.create_exclusive(temporary, fd);
        if (error != EEXIST) break;
    }
    if (error != 0) return {error, "create"};

    const auto abandon = [&](const char* step, int failed, bool still_open) {
        if (still_open) calls_.close(fd);
        calls_.remove(temporary);
        return ReplaceOutcome{failed, step};
    };
    if ((error = write_all(calls_, fd, contents)) != 0) return abandon("write", error, true);
    if ((error = calls_.flush(fd)) != 0) return abandon("flush", error, true);
    if ((error = calls_.close(fd)) != 0) return abandon("close", error, false);
    if ((error = calls_.rename(temporary, name)) != 0) return abandon("rename", error, false);
    // The file is in place; syncing the directory only makes the rename
    // survive a power cut, so its failure (some file systems cannot sync a
    // directory at all) loses nothing that was asked for.
    calls_.sync_directory(directory_of(name));
    return {};
}

FileSystem& posix_file_system() {
    static PosixFileSystem files(posix_calls());
    return files;
}

}  // namespace tavik
