#pragma once
// Files in memory behind the file-system seam, with failures the test sets:
// what the game does with each outcome, whatever backend reports it.

#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace tavik::testing {

class FakeFileSystem final : public FileSystem {
  public:
    std::map<std::string, std::string> files;
    // Reads report these errnos; a failed read keeps the first half of the bytes.
    int open_error = 0, read_error = 0, close_error = 0;
    // A replace with a non-zero error reports it and changes nothing.
    ReplaceOutcome replace_failure;
    int replaces = 0;

    ReadOutcome read_file(const std::string& name, size_t limit) override {
        ReadOutcome read;
        const auto file = files.find(name);
        read.open_error = open_error != 0 ? open_error : file == files.end() ? ENOENT : 0;
        if (read.open_error != 0) return read;
        read.bytes = file->second.substr(0, limit);
        read.at_end = file->second.size() < limit;
        if ((read.read_error = read_error) != 0) {
            read.bytes.resize(read.bytes.size() / 2);
            read.at_end = false;
        }
        read.close_error = close_error;
        return read;
    }

    // Folders made, in order; making one fails with this errno.
    std::vector<std::string> folders_made;
    int folder_error = 0;

    int make_folder(const std::string& name) override {
        if (folder_error != 0) return folder_error;
        folders_made.push_back(name);
        return 0;
    }

    int remove_file(const std::string& name) override {
        return files.erase(name) == 1 ? 0 : ENOENT;
    }

    ReplaceOutcome replace_file(const std::string& name, std::string_view contents) override {
        ++replaces;
        if (replace_failure.error != 0) return replace_failure;
        files[name] = std::string(contents);
        return {};
    }
};

}  // namespace tavik::testing
