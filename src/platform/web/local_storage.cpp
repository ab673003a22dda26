#include "platform/web/local_storage.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/web/browser.h"
#include "platform/web/storage/storage_status.h"

namespace tavik {

namespace {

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
        if (status == int(StorageStatus::done)) return {};
        return {storage_errno(status), "store"};
    }

    // The storage's own words: a player of the page has no file system.
    std::string describe(int error) const override {
        if (const auto words = storage_words(error)) return std::string(*words);
        return FileSystem::describe(error);
    }

  private:
    static int load(const std::string& name, std::string& bytes) {
        char* data = nullptr;
        int size = 0;
        const int status = tavik_web_storage_read(name.c_str(), &data, &size);
        if (status == int(StorageStatus::done)) bytes.assign(data, size_t(size));
        std::free(data);
        return storage_errno(status);
    }
};

}  // namespace

FileSystem& local_storage_file_system() {
    static LocalStorageFileSystem files;
    return files;
}

}  // namespace tavik

// The page's words for a storage status code, from the one table ("" for
// done or a code not in it).
extern "C" EMSCRIPTEN_KEEPALIVE const char* tavik_web_storage_words(int code) {
    static std::string words;
    const auto row = tavik::storage_status(code);
    words = row ? std::string(row->words) : std::string();
    return words.c_str();
}
