#pragma once
// Files in memory, behind the same seam as the real ones, for the targets
// that play a game: every save a run makes stays here, where the target
// looks at it.

#include <cerrno>
#include <map>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace tavik::fuzzing {

class MemoryFiles final : public FileSystem {
  public:
    std::map<std::string, std::string> files;

    ReadOutcome read_file(const std::string& name, size_t limit) override {
        ReadOutcome read;
        const auto file = files.find(name);
        if (file == files.end()) {
            read.open_error = ENOENT;
            return read;
        }
        read.bytes = file->second.substr(0, limit);
        read.at_end = file->second.size() < limit;
        return read;
    }
    ReplaceOutcome replace_file(const std::string& name, std::string_view contents) override {
        files[name] = std::string(contents);
        return {};
    }
    int remove_file(const std::string& name) override {
        return files.erase(name) == 1 ? 0 : ENOENT;
    }
};

}  // namespace tavik::fuzzing
