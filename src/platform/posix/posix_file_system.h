#pragma once
// The file system over POSIX calls. The reading and replacing protocol runs
// over `PosixCalls`, one function per system step, so that tests can make
// any single step fail with any errno while the rest reach the real files.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace tavik {

// Each returns 0 on success or an errno value. A call interrupted by a
// signal is made again; nothing here keeps state.
class PosixCalls {
  public:
    virtual ~PosixCalls() = default;

    // Opens a regular file only, without waiting: a directory in its place
    // fails with EISDIR, anything else that is no regular file with ENXIO.
    virtual int open_read(const std::string& name, int& fd) = 0;
    // Reads up to `size` bytes; `got` is 0 at the end of the file.
    virtual int read(int fd, char* buffer, size_t size, size_t& got) = 0;
    // Creates a file with no name in `directory`, open for writing; it
    // vanishes with its descriptor unless it is linked. A file system that
    // cannot do this fails with EOPNOTSUPP, EISDIR or EINVAL.
    virtual int create_anonymous(const std::string& directory, int& fd) = 0;
    // Gives the anonymous file open as `fd` the new name `name`.
    virtual int link_anonymous(int fd, const std::string& name) = 0;
    // Creates a new file that no other file has the name of, open for writing.
    virtual int create_exclusive(const std::string& name, int& fd) = 0;
    // Where a file named `name` is written: `name` itself unless it is a
    // symbolic link, else the file its chain of links ends at, as an
    // absolute name. A link that leads nowhere fails with ENOENT, a loop
    // of links with ELOOP.
    virtual int resolve_links(const std::string& name, std::string& target) = 0;
    // The permission bits (0777) of the regular file `name`; fails for a
    // missing file (ENOENT) and for anything that is not a regular file.
    virtual int permissions(const std::string& name, unsigned& mode) = 0;
    // Gives the open file the permission bits `mode`.
    virtual int set_permissions(int fd, unsigned mode) = 0;
    // One write; `written` may fall short of `size`.
    virtual int write(int fd, const char* data, size_t size, size_t& written) = 0;
    virtual int flush(int fd) = 0;  // to disk
    virtual int close(int fd) = 0;  // the descriptor is released even when it fails
    virtual int rename(const std::string& from, const std::string& to) = 0;
    virtual int remove(const std::string& name) = 0;
    // Makes the directory `name` with the permission bits `mode` (less the
    // umask); EEXIST when something of that name is there.
    virtual int make_directory(const std::string& name, unsigned mode) = 0;
    // Makes a completed rename in `directory` durable (fsync of the directory).
    virtual int sync_directory(const std::string& directory) = 0;
    // The names in `directory`.
    virtual int list_directory(const std::string& directory, std::vector<std::string>& names) = 0;
    // This process's id, part of the temporary file's name.
    virtual long process_id() = 0;
    // Whether a process with this id runs (as whatever user).
    virtual bool process_exists(long id) = 0;
};

// The real calls.
PosixCalls& posix_calls();

class PosixFileSystem final : public FileSystem {
  public:
    explicit PosixFileSystem(PosixCalls& calls) : calls_(calls) {}

    ReadOutcome read_file(const std::string& name, size_t limit) override;
    ReplaceOutcome replace_file(const std::string& name, std::string_view contents) override;
    int make_folder(const std::string& name) override;
    int remove_file(const std::string& name) override;

  private:
    PosixCalls& calls_;
};

// The real file system, relative to the current directory.
FileSystem& posix_file_system();

// Where this user's data of the game is kept: $XDG_DATA_HOME/tavik, or
// ~/.local/share/tavik where that is not set (or not a full name); "" when
// the home folder is not known either.
std::string user_data_folder();

}  // namespace tavik
