#pragma once
// The replay driver run in the test's own process, and the puzzle files the
// tests play.
#include <sstream>
#include <string>
#include <vector>

#include "app/replay/replay.h"

namespace tavik::testing {

struct Replayed {
    int status = 0;
    std::string out, err;
};

inline Replayed replay_with(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    Replayed r;
    r.status = replay::main(args, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

inline std::string fixture(const std::string& name) {
    return std::string(TAVIK_SOURCE_DIR) + "/tests/data/puzzles/" + name;
}

}  // namespace tavik::testing
