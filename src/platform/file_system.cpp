#include "platform/file_system.h"

#include <cctype>
#include <cerrno>
#include <cstring>

namespace tavik {

int FileSystem::make_folder(const std::string&) {
    return 0;
}

int FileSystem::remove_file(const std::string&) {
    return ENOSYS;
}

std::string FileSystem::describe(int error) const {
    if (error == ENXIO) return "not a regular file";
    if (error == read_only_file) return "the file is read-only, and was left as it is";
    std::string words = std::strerror(error);
    if (!words.empty()) words[0] = char(std::tolower(static_cast<unsigned char>(words[0])));
    return words;
}

}  // namespace tavik
