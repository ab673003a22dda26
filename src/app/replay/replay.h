#pragma once
// The headless replay driver: runs the real game with keys from a script.
#include <iosfwd>
#include <string>
#include <vector>
namespace tavik::replay {
// Runs the driver with the command-line arguments after the program name;
// returns the exit status.
int main(const std::vector<std::string>& args);
// The same, writing its standard output and standard error lines to `out` and `err`.
int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
}  // namespace tavik::replay
