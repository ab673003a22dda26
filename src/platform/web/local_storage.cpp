#include "platform/web/local_storage.h"

#include <cerrno>
#include <cstdlib>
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

// A file is one entry; the storage replaces an entry in one step or not at
// all, which is the whole of the promise a replace makes.
class LocalStorageFileSystem final : public FileSystem {
  public:
    ReadOutcome read_file(const std::string& name, size_t limit) override {
        ReadOutcome outcome;
        std::string bytes;
        if ((outcome.open_error = load(name, bytes)) != 0) return outcome;
        // As a file is read: at most the limit, and the end seen only when
        // the entry is shorter.
        outcome.at_end = bytes.size() < limit;
        if (bytes.size() > limit) bytes.resize(limit);
        outcome.bytes = std::move(bytes);
        return outcome;
    }

    ReplaceOutcome replace_file(const std::string& name, std::string_view contents) override {
        const int status =
            tavik_web_storage_replace(name.c_str(), contents.data(), int(contents.size()));
        if (status == 0) return {};
        return {errno_of(status), "store"};
    }

    // The storage's own words: a player of the page has no file system.
    std::string describe(int error) const override {
        switch (error) {
            case ENOSPC:
                return "the browser's storage for this page is full";
            case EIO:
                return "the browser's stored copy is damaged";
            case EACCES:
                return "this browser does not let the page use its storage";
            default:
                return FileSystem::describe(error);
        }
    }

  private:
    static int load(const std::string& name, std::string& bytes) {
        char* data = nullptr;
        int size = 0;
        const int status = tavik_web_storage_read(name.c_str(), &data, &size);
        if (status == 0) bytes.assign(data, size_t(size));
        std::free(data);
        return errno_of(status);
    }
};

}  // namespace

FileSystem& local_storage_file_system() {
    static LocalStorageFileSystem files;
    return files;
}

}  // namespace tavik
