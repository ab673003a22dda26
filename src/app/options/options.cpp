#include "app/options/options.h"

#include <ostream>
#include <string_view>

namespace tavik::options {

namespace {

constexpr int usage_status = 2;
constexpr int largest_scale = 16;

constexpr std::string_view usage =
    "usage: tavik [--fullscreen] [--scale N] [--scale-mode integer|sharp]\n"
    "             [--save-dir DIR] [FILE]\n"
    "       tavik --help | --version\n";

constexpr std::string_view help_text =
    "An interactive crossword, played at the keyboard in a window: its own puzzle,\n"
    "or the puzzle FILE (.puz or .ipuz). The board is saved (tavik9.sav for its own\n"
    "puzzle, in the current directory; tavik-XXXXXXXX.sav for a file's, in\n"
    "${XDG_DATA_HOME:-~/.local/share}/tavik) and taken up again at the next start.\n"
    "\n"
    "  --fullscreen       start in fullscreen\n"
    "  --scale N          start with a window N times the screen's size, 1 to 16\n"
    "                     (default: the largest that fits the display)\n"
    "  --scale-mode MODE  how the picture fills the window: sharp, as large as fits\n"
    "                     with sharp edges (default), or integer, whole multiples only\n"
    "  --save-dir DIR     keep every save in DIR instead (made when the game saves)\n"
    "  --help             show this text and exit\n"
    "  --version          show the version and exit\n"
    "\n"
    "Keys: the arrows move the cursor, A to Z write a letter, Space erases it,\n"
    "\\ or / shows the solution, Esc ends play (Y saves the board). Alt+Enter or\n"
    "F11 switches between the window and fullscreen.\n";

// A value as it may be quoted in a one-line message.
std::string printable(std::string_view value) {
    std::string shown;
    for (const char c : value) {
        const auto u = static_cast<unsigned char>(c);
        shown += (u < 32 || u == 127) ? '?' : c;
    }
    return shown;
}

std::optional<int> scale_of(std::string_view value) {
    if (value.empty() || value.size() > 2) return std::nullopt;
    int n = 0;
    for (const char c : value) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > largest_scale) return std::nullopt;
    return n;
}

// What the arguments ask for; `error` is set when they are refused.
enum class Action { play, help, version };

Action parse(const std::vector<std::string>& args, WindowOptions& window, std::string* puzzle_file,
             std::string* save_dir, std::string& error) {
    bool options_done = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!options_done && arg == "--") {
            options_done = true;
            continue;
        }
        if (options_done || arg.empty() || arg[0] != '-') {
            if (puzzle_file != nullptr && puzzle_file->empty() && !arg.empty()) {
                *puzzle_file = arg;
                continue;
            }
            error = "unexpected argument " + printable(arg);
            return Action::play;
        }
        std::string name = arg, value;
        bool has_value = false;
        if (const size_t eq = arg.find('='); eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            has_value = true;
        }
        const bool saves = save_dir != nullptr && name == "--save-dir";
        const bool takes_value = name == "--scale" || name == "--scale-mode" || saves;
        if (!takes_value && name != "--fullscreen" && name != "--help" && name != "--version") {
            error = "unknown option " + printable(name);
            return Action::play;
        }
        if (!takes_value) {
            if (has_value) {
                error = name + " takes no value";
                return Action::play;
            }
            if (name == "--help") return Action::help;
            if (name == "--version") return Action::version;
            window.fullscreen = true;
            continue;
        }
        if (!has_value) {
            if (i + 1 >= args.size()) {
                error = "option " + name + " needs a value";
                return Action::play;
            }
            value = args[++i];
        }
        if (saves) {
            if (value.empty()) {
                error = "--save-dir needs a directory";
                return Action::play;
            }
            *save_dir = value;
        } else if (name == "--scale") {
            const std::optional<int> scale = scale_of(value);
            if (!scale) {
                error = "--scale takes a whole number from 1 to " + std::to_string(largest_scale) +
                        ", not \"" + printable(value) + "\"";
                return Action::play;
            }
            window.scale = *scale;
        } else if (value == "sharp" || value == "integer") {
            window.scale_mode = value == "sharp" ? ScaleMode::sharp : ScaleMode::integer;
        } else {
            error = "--scale-mode takes integer or sharp, not \"" + printable(value) + "\"";
            return Action::play;
        }
    }
    return Action::play;
}

}  // namespace

namespace {

std::optional<int> read_options(const std::vector<std::string>& args, WindowOptions& window,
                                std::string* puzzle_file, std::string* save_dir, std::ostream& out,
                                std::ostream& err) {
    // Nothing reaches the window until every argument has been accepted.
    WindowOptions asked = window;
    std::string file, saves;
    std::string error;
    switch (parse(args, asked, puzzle_file != nullptr ? &file : nullptr,
                  save_dir != nullptr ? &saves : nullptr, error)) {
        case Action::help:
            out << usage << '\n' << help_text << std::flush;
            return 0;
        case Action::version:
            out << "tavik " << TAVIK_VERSION << '\n' << std::flush;
            return 0;
        case Action::play:
            break;
    }
    if (!error.empty()) {
        err << "tavik: " << error << '\n' << usage << std::flush;
        return usage_status;
    }
    window = asked;
    if (puzzle_file != nullptr) *puzzle_file = file;
    if (save_dir != nullptr) *save_dir = saves;
    return std::nullopt;
}

}  // namespace

std::optional<int> read(const std::vector<std::string>& args, WindowOptions& window,
                        std::ostream& out, std::ostream& err) {
    return read_options(args, window, nullptr, nullptr, out, err);
}

std::optional<int> read(const std::vector<std::string>& args, WindowOptions& window,
                        std::string& puzzle_file, std::ostream& out, std::ostream& err) {
    return read_options(args, window, &puzzle_file, nullptr, out, err);
}

std::optional<int> read(const std::vector<std::string>& args, WindowOptions& window,
                        std::string& puzzle_file, std::string& save_dir, std::ostream& out,
                        std::ostream& err) {
    return read_options(args, window, &puzzle_file, &save_dir, out, err);
}

}  // namespace tavik::options
