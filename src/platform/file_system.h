#pragma once
// The one seam through which the game touches files: read a file whole
// (within a bound) and replace a file whole, and the two steps that move a
// save to another folder (make the folder, remove the old file). A backend
// implements these with the promises below; the POSIX one (platform/posix/) works on names
// relative to the current directory, the web page keeps its files in the
// browser's storage. Each entry point chooses the one it runs on.

#include <cstddef>
#include <string>
#include <string_view>

namespace tavik {

struct ReadOutcome {  // errno values, 0 when that step succeeded
    int open_error = 0, read_error = 0, close_error = 0;
    std::string bytes;    // at most the limit
    bool at_end = false;  // the whole file was read within the limit
};

// What a replace or a remove fails with, in place of an errno, for a file
// that is read-only (its owner may not write it): the player protected that
// file, and the game leaves it as it is.
inline constexpr int read_only_file = -1;

struct ReplaceOutcome {
    int error = 0;  // errno, 0 on success
    // Which step failed: "create", "write", "flush", "close", "rename" on
    // POSIX files, "store" in the web page's storage.
    const char* step = "";
};

class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // Reads at most `limit` bytes and closes the file again. A missing file
    // fails the open with ENOENT. Only a regular file is read: anything else
    // in its place fails the open with EISDIR (a directory) or ENXIO (a pipe,
    // a device, a socket) without waiting for it. After a failed open nothing
    // else is tried; after a failed read `bytes` holds what came before it.
    virtual ReadOutcome read_file(const std::string& name, size_t limit) = 0;

    // Replaces the file as a whole or not at all: a failure at any step
    // leaves the old file as it was and nothing else behind. A read-only
    // file is not replaced (read_only_file).
    virtual ReplaceOutcome replace_file(const std::string& name, std::string_view contents) = 0;

    // Makes the folder `name` and those above it that are missing (only the
    // owner may enter the new ones); 0 or the errno. A file system without
    // folders has nothing to make.
    virtual int make_folder(const std::string& name);

    // Removes the file `name` (a link itself, not what it names); 0 or the
    // errno, read_only_file for a read-only file, which stays. A file system
    // that cannot remove one says ENOSYS.
    virtual int remove_file(const std::string& name);

    // The words a failure of this file system is told in, inside a line
    // ("permission denied"). By default the system's words for the errno;
    // ENXIO, which the read gives for anything but a regular file, says so,
    // and so does read_only_file.
    virtual std::string describe(int error) const;
};

}  // namespace tavik
