#pragma once
// What the benchmarks share: a fresh working directory, so that no save file
// from elsewhere is restored, and scripts parsed once up front.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace tavik::bench {

struct TempDir {
    std::filesystem::path previous = std::filesystem::current_path();
    std::string path;
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tavik-bench-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        if (!made) std::abort();
        path = made;
        std::filesystem::current_path(path);
    }
    ~TempDir() {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(path);
    }
};

inline std::vector<ScriptStep> script(const std::string& keys) {
    std::vector<ScriptStep> steps;
    std::string error;
    if (!parse_script(keys, steps, error)) std::abort();
    return steps;
}

}  // namespace tavik::bench
