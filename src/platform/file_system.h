#pragma once
// The one seam through which the game touches files. The real implementation
// uses POSIX calls in the current directory; tests substitute one that fails
// at any chosen step.

#include <cstddef>
#include <string>

namespace tavik {

class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // Each returns 0 on success or an errno value.
    // Opens a regular file only; a directory, pipe or device in its place fails.
    virtual int open_read(const std::string& name, int& fd) = 0;
    // Reads up to `size` bytes; `got` is 0 at the end of the file.
    virtual int read(int fd, char* buffer, size_t size, size_t& got) = 0;
    // Creates a new file that no other file has the name of (for the atomic save).
    virtual int create_exclusive(const std::string& name, int& fd) = 0;
    virtual int write(int fd, const char* data, size_t size) = 0;
    virtual int flush(int fd) = 0;  // to disk
    virtual int close(int fd) = 0;
    virtual int rename(const std::string& from, const std::string& to) = 0;
    virtual int remove(const std::string& name) = 0;
    // Makes a completed rename durable (fsync of the directory); best effort.
    virtual int sync_directory(const std::string& name_in_directory) = 0;
};

// The real file system, relative to the current directory.
FileSystem& posix_file_system();

}  // namespace tavik
