#pragma once
// The window game's command line: the options that choose how its window
// starts, and the ones that only print something.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/window_options.h"

namespace tavik::options {

// Reads the arguments after the program name into `window`. Returns nothing
// when the game is to start; otherwise it has printed what was asked for
// (--help, --version: on `out`) or why the arguments are refused (one line
// and the usage, on `err`) and returns the exit status, 0 or 2. With no
// arguments the window starts as `window` already says.
std::optional<int> read(const std::vector<std::string>& args, WindowOptions& window,
                        std::ostream& out, std::ostream& err);

// The same, also taking one argument that is no option as the puzzle file
// to play ("" when there is none, for the built-in puzzle).
std::optional<int> read(const std::vector<std::string>& args, WindowOptions& window,
                        std::string& puzzle_file, std::ostream& out, std::ostream& err);

// The same, also taking --save-dir DIR, the folder every save is kept in
// ("" when it is not given).
std::optional<int> read(const std::vector<std::string>& args, WindowOptions& window,
                        std::string& puzzle_file, std::string& save_dir, std::ostream& out,
                        std::ostream& err);

}  // namespace tavik::options
