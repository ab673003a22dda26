#include "platform/web/local_storage.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>

#include "platform/web/browser.h"

namespace tavik {

namespace {

// The errno a storage call's status stands for.
int errno_of(int status) {
    switch (status) {
        case 0:
            return 0;
        case 1:
            return ENOENT;
        case 3:
            return ENOSPC;
        case 4:
            return EIO;
        default:
            return EACCES;
    }
}

// The game opens, writes and closes a file within one procedure, and saves
// by writing a temporary file and renaming it over the save file. Open files
// and written ones live here in memory; the rename stores the bytes in one
// step, which is all the storage itself can do.
class LocalStorageFileSystem final : public FileSystem {
  public:
    int open_read(const std::string& name, int& fd) override {
        std::string bytes;
        if (const auto it = written_.find(name); it != written_.end()) {
            bytes = it->second;
        } else if (const int error = load(name, bytes); error != 0) {
            // A missing file is an ordinary start; anything else the player
            // should hear of before a later save overwrites it.
            if (error != ENOENT)
                tavik_web_report(
                    ("Could not read " + name + ": " + storage_failure(error)).c_str());
            return error;
        }
        fd = next_fd_++;
        open_[fd] = {name, std::move(bytes), 0, false};
        return 0;
    }

    int read(int fd, char* buffer, size_t size, size_t& got) override {
        got = 0;
        const auto it = open_.find(fd);
        if (it == open_.end() || it->second.writing) return EBADF;
        OpenFile& file = it->second;
        got = std::min(size, file.bytes.size() - file.at);
        std::memcpy(buffer, file.bytes.data() + file.at, got);
        file.at += got;
        return 0;
    }

    int create_exclusive(const std::string& name, int& fd) override {
        if (written_.count(name) != 0) return EEXIST;
        for (const auto& [number, file] : open_)
            if (file.name == name) return EEXIST;
        fd = next_fd_++;
        open_[fd] = {name, {}, 0, true};
        return 0;
    }

    int write(int fd, const char* data, size_t size) override {
        const auto it = open_.find(fd);
        if (it == open_.end() || !it->second.writing) return EBADF;
        it->second.bytes.append(data, size);
        return 0;
    }

    int flush(int fd) override { return open_.count(fd) != 0 ? 0 : EBADF; }

    int close(int fd) override {
        const auto it = open_.find(fd);
        if (it == open_.end()) return EBADF;
        if (it->second.writing) written_[it->second.name] = std::move(it->second.bytes);
        open_.erase(it);
        return 0;
    }

    // Stores a written file under its new name, whole or not at all.
    int rename(const std::string& from, const std::string& to) override {
        const auto it = written_.find(from);
        if (it == written_.end()) return ENOENT;
        const int status =
            tavik_web_storage_replace(to.c_str(), it->second.data(), int(it->second.size()));
        if (status != 0) {
            last_store_error = errno_of(status);
            return last_store_error;
        }
        written_.erase(it);
        return 0;
    }

    int remove(const std::string& name) override { return written_.erase(name) != 0 ? 0 : ENOENT; }

    int sync_directory(const std::string&) override { return 0; }

    int last_store_error = 0;

  private:
    struct OpenFile {
        std::string name;
        std::string bytes;
        size_t at;
        bool writing;
    };

    static int load(const std::string& name, std::string& bytes) {
        char* data = nullptr;
        int size = 0;
        const int status = tavik_web_storage_read(name.c_str(), &data, &size);
        if (status == 0) bytes.assign(data, size_t(size));
        std::free(data);
        return errno_of(status);
    }

    std::map<int, OpenFile> open_;
    std::map<std::string, std::string> written_;  // closed, not yet stored
    int next_fd_ = 3;
};

LocalStorageFileSystem& the_files() {
    static LocalStorageFileSystem files;
    return files;
}

}  // namespace

FileSystem& local_storage_file_system() {
    return the_files();
}

std::string last_store_failure() {
    const int error = the_files().last_store_error;
    return error != 0 ? storage_failure(error) : std::string();
}

std::string storage_failure(int error) {
    switch (error) {
        case ENOSPC:
            return "the browser's storage for this page is full";
        case EIO:
            return "the browser's stored copy is damaged";
        case EACCES:
            return "this browser does not let the page use its storage";
        default:
            return std::strerror(error);
    }
}

}  // namespace tavik
