// Reading a file whole within a bound, and replacing one atomically, over
// the POSIX calls. A file is open only within one of these two functions.
#include "platform/posix/posix_file_system.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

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

namespace {

constexpr int name_attempts = 100;

// The last part of a name: what the directory holds it as.
std::string base_of(const std::string& name) {
    const auto slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The temporary names of `base` are "BASE.tmp-PID-N", PID the saving
// process's id and N a count; both are plain decimal numbers.
bool decimal(std::string_view digits, long limit, long& value) {
    if (digits.empty() || digits.size() > 10 || (digits[0] == '0' && digits.size() > 1))
        return false;
    value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value <= limit;
}

// The process id in a temporary name of `base`, or 0 when `entry` is none.
long temporary_owner(std::string_view entry, std::string_view base) {
    const std::string_view tag = ".tmp-";
    if (entry.size() <= base.size() + tag.size() || entry.substr(0, base.size()) != base ||
        entry.substr(base.size(), tag.size()) != tag) {
        return 0;
    }
    entry.remove_prefix(base.size() + tag.size());
    const size_t dash = entry.find('-');
    long owner = 0, count = 0;
    if (dash == std::string_view::npos || !decimal(entry.substr(0, dash), 0x7FFFFFFF, owner) ||
        !decimal(entry.substr(dash + 1), name_attempts - 1, count) || owner == 0) {
        return 0;
    }
    return owner;
}

// A save killed between naming its temporary file and renaming it (or, where
// there are no anonymous files, at any moment after creating it) leaves that
// file behind. Its process no longer runs, so nothing will finish it: remove
// it. Another process's save in progress is left alone, and so is every name
// that is not exactly ours. Best effort: what cannot be removed stays.
void remove_stale_temporaries(PosixCalls& calls, const std::string& name) {
    const std::string directory = directory_of(name);
    const std::string base = base_of(name);
    std::vector<std::string> entries;
    calls.list_directory(directory, entries);
    for (const std::string& entry : entries) {
        const long owner = temporary_owner(entry, base);
        if (owner == 0 || calls.process_exists(owner)) continue;
        calls.remove(directory == "." ? entry : directory + "/" + entry);
    }
}

// What `permissions` fails with when there is no old file whose bits to keep:
// none at all (or a dangling or looping link), or something that is no file.
bool no_regular_file(int error) {
    return error == ENOENT || error == ELOOP || error == EISDIR || error == ENXIO;
}

bool lacks_anonymous_files(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// One replacement: the new contents go to a temporary file beside the old
// one, which is complete and flushed to disk before it is renamed over it.
class Replacement {
  public:
    // `linked`: `name` is the file a link named, which must be there.
    Replacement(PosixCalls& calls, const std::string& name, std::string_view contents, bool linked)
        : calls_(calls),
          name_(name),
          contents_(contents),
          linked_(linked),
          prefix_(name + ".tmp-" + std::to_string(calls.process_id()) + "-") {}

    // Where the file system can, the temporary file has no name until it is
    // complete: a save killed before then leaves nothing at all.
    ReplaceOutcome run() {
        // A save its owner may not write was protected by the player: it is
        // not replaced (root, whom the bits do not stop, included). Any
        // other keeps its permission bits in the new file, with the owner's
        // read added, so that the game can read it again. A new file keeps
        // the usual 0666 less the umask, which its creation gave it. Bits
        // that cannot be read are not guessed at. A link's file is replaced
        // only when it is a regular file: a link to a directory or a device
        // is no save to put a file in the place of.
        int error = calls_.permissions(name_, mode_);
        keep_mode_ = error == 0;
        if (keep_mode_ && (mode_ & 0200u) == 0) return {read_only_file, "create"};
        if (keep_mode_) mode_ |= 0600u;
        if (error != 0 && (linked_ || !no_regular_file(error))) return {error, "create"};

        error = calls_.create_anonymous(directory_of(name_), fd_);
        if (error == 0) {
            if (const ReplaceOutcome filled = fill(); filled.error != 0) return abandon(filled);
            error = name_temporary([&](const std::string& temporary) {
                return calls_.link_anonymous(fd_, temporary);
            });
            if (error == 0) return finish();
            // It cannot be named here after all; written again under a name.
            calls_.close(fd_);
            fd_ = -1;
        } else if (!lacks_anonymous_files(error)) {
            return {error, "create"};
        }

        error = name_temporary(
            [&](const std::string& temporary) { return calls_.create_exclusive(temporary, fd_); });
        if (error != 0) return {error, "create"};
        if (const ReplaceOutcome filled = fill(); filled.error != 0) return abandon(filled);
        return finish();
    }

  private:
    // Tries the temporary names in turn until `make` gives one (or fails
    // otherwise than by finding it taken).
    template <typename Make>
    int name_temporary(Make make) {
        int error = 0;
        for (int attempt = 0; attempt < name_attempts; ++attempt) {
            const std::string temporary = prefix_ + std::to_string(attempt);
            error = make(temporary);
            if (error == 0) temporary_ = temporary;
            if (error != EEXIST) break;
        }
        return error;
    }

    ReplaceOutcome fill() {
        int error = 0;
        if (keep_mode_ && (error = calls_.set_permissions(fd_, mode_)) != 0)
            return {error, "create"};
        if ((error = write_all(calls_, fd_, contents_)) != 0) return {error, "write"};
        if ((error = calls_.flush(fd_)) != 0) return {error, "flush"};
        return {};
    }

    ReplaceOutcome finish() {
        const int closed = calls_.close(fd_);
        fd_ = -1;
        if (closed != 0) return abandon({closed, "close"});
        if (const int error = calls_.rename(temporary_, name_)) return abandon({error, "rename"});
        // The file is in place; syncing the directory only makes the rename
        // survive a power cut, so its failure (some file systems cannot sync
        // a directory at all) loses nothing that was asked for.
        calls_.sync_directory(directory_of(name_));
        return {};
    }

    ReplaceOutcome abandon(ReplaceOutcome failed) {
        if (fd_ >= 0) calls_.close(fd_);
        if (!temporary_.empty()) calls_.remove(temporary_);
        return failed;
    }

    PosixCalls& calls_;
    const std::string& name_;
    std::string_view contents_;
    bool linked_;
    bool keep_mode_ = false;
    unsigned mode_ = 0;
    std::string prefix_;
    int fd_ = -1;
    std::string temporary_;  // the temporary file's name, once it has one
};

}  // namespace

// Whatever step fails, the old file stays as it was and the temporary file
// is gone again.
//
// A save through a symbolic link (a save kept in another folder) replaces
// the file the link names, beside that file, so that the rename stays in
// one directory; the link itself stays as it is.
ReplaceOutcome PosixFileSystem::replace_file(const std::string& name, std::string_view contents) {
    std::string target;
    if (const int error = calls_.resolve_links(name, target)) return {error, "create"};
    remove_stale_temporaries(calls_, target);
    return Replacement(calls_, target, contents, target != name).run();
}

// Each missing folder on the way is made in turn, for the owner alone (a
// user's data is no one else's to read). One that is there already is
// passed; a file in its place fails the save's next step.
int PosixFileSystem::make_folder(const std::string& name) {
    for (size_t end = name.find('/', 1);; end = name.find('/', end + 1)) {
        const std::string folder = name.substr(0, end);
        if (!folder.empty() && folder.back() != '/') {
            const int error = calls_.make_directory(folder, 0700);
            if (error != 0 && error != EEXIST) return error;
        }
        if (end == std::string::npos) return 0;
    }
}

int PosixFileSystem::remove_file(const std::string& name) {
    unsigned mode = 0;
    if (calls_.permissions(name, mode) == 0 && (mode & 0200u) == 0) return read_only_file;
    return calls_.remove(name);
}

FileSystem& posix_file_system() {
    static PosixFileSystem files(posix_calls());
    return files;
}

}  // namespace tavik

namespace tavik {

std::string user_data_folder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/') return std::string(data) + "/tavik";
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return "";
    return std::string(home) + "/.local/share/tavik";
}

}  // namespace tavik
