#include "app/replay/replay.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <ostream>
#include <string_view>
#include <system_error>

#include "game/game.h"
#include "game/save_place.h"
#include "platform/file_system.h"
#include "platform/headless/headless.h"
#ifdef _WIN32
#include "platform/windows/windows_file_system.h"
#else
#include "platform/posix/posix_file_system.h"
#endif
#include "puzzle/files/puzzle_files.h"
#ifdef TAVIK_PRINT
#include "print/print.h"
#endif
#include "puzzle/puzzle.h"
#include "screen/cp437.h"
#include "screen/png/png.h"
#include "screen/screen.h"

namespace tavik::replay {

namespace {

constexpr int usage_status = 2;

// The files of the system the driver runs on.
FileSystem& system_files() {
#ifdef _WIN32
    return windows_file_system();
#else
    return posix_file_system();
#endif
}

constexpr std::string_view usage =
    "usage: tavik-replay [--num-lock on|off] [--caps-lock on|off] [--out DIR] [--save-dir DIR]\n"
    "                    [--puzzle FILE] [--export OUT.puz|OUT.ipuz]\n"
    "                    [--print OUT.pdf [--blank] [--paper a4|letter]] [--help] [--] SCRIPT...\n"
    "       tavik-replay --describe FILE\n";

constexpr std::string_view help_text =
    "Runs the game with its keys taken from SCRIPT, with no window and no time passing,\n"
    "and writes screen shots as PNG files.\n"
    "\n"
    "  --num-lock on|off   Num Lock when the game starts (default on)\n"
    "  --caps-lock on|off  Caps Lock when the game starts (default off)\n"
    "  --out DIR           where the shots are written (default: the current directory;\n"
    "                      created if missing)\n"
    "  --save-dir DIR      where the save files are read and written (created if missing;\n"
    "                      default: tavik9.sav in the current directory, a puzzle file's\n"
    "                      save in ${XDG_DATA_HOME:-~/.local/share}/tavik)\n"
    "  --puzzle FILE       play the puzzle FILE instead of the built-in one (.puz, .ipuz,\n"
    "                      .jpz plain or zipped, .xd or <ACROSS PUZZLE> text)\n"
    "  --export OUT        when the run ends, write the puzzle with the letters on its\n"
    "                      board to OUT, a .puz or an .ipuz file by its name\n"
    "  --describe FILE     read the puzzle FILE (any format above), print it as one JSON\n"
    "                      object and run nothing\n"
    "  --print OUT.pdf     when the run ends, print the puzzle with the letters the\n"
    "                      script left in the grid to OUT.pdf; with no script, the game\n"
    "                      is not run and the grid is printed empty\n"
    "  --blank             print the grid without the player's letters\n"
    "  --paper a4|letter   the paper printed on (default a4)\n"
    "  --help              show this text and run nothing\n"
    "  --                  ends the options; every word after it is script\n"
    "\n"
    "The first word that is no option begins the script; the words are joined with\n"
    "blanks. Script tokens: characters typed as they are, <Up> <Down> <Left> <Right>,\n"
    "<Esc> <Enter> <Tab> <Backspace> <Space>, <Home> <End> <PgUp> <PgDn> <Ins> <Del>,\n"
    "<F1> ... <F12>, <KP0> ... <KP9> <KP.>, <CapsLock> <NumLock>, <lt> for \"<\",\n"
    "<click:X,Y> for a click at screen pixel (X, Y), and <shot:NAME>, which writes\n"
    "DIR/NAME.png (and DIR/NAME.txt on the text screen) when the game next reads the\n"
    "keyboard. When the run ends, DIR/final.png is written.\n"
    "The last two lines of output give the lock states and how the run ended; before\n"
    "them, \"status: Solved\" when every square holds its answer at the end.\n";

struct Options {
    bool help = false;
    bool num_lock = true;
    bool caps_lock = false;
    std::string out_dir = ".";
    std::string save_dir;  // "" when not given
    std::string describe;  // the puzzle file to describe, "" for none
    std::string puzzle;    // the puzzle file to play, "" for the built-in one
    std::string exported;  // where the puzzle is written at the end, "" for nowhere
    std::string print;     // the PDF file to print to, "" for none
    bool blank = false;
    std::string paper;  // as given, "" for the default
    std::string script;
};

std::optional<bool> on_off(std::string_view value) {
    if (value == "on") return true;
    if (value == "off") return false;
    return std::nullopt;
}

// Options come first; "--" or the first argument that does not start with
// "-" ends them, and every argument from there on is script, whatever it
// looks like. Before that, a word starting with "-" is an option or an
// error: a mistyped option is never typed as keys.
bool parse_options(const std::vector<std::string>& args, Options& options, std::string& error) {
    bool options_done = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!options_done && arg == "--") {
            options_done = true;
            continue;
        }
        if (!options_done && !arg.empty() && arg[0] == '-') {
            std::string name = arg, value;
            bool has_value = false;
            if (const size_t eq = arg.find('='); eq != std::string::npos && arg.size() > 2) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
                has_value = true;
            }
            if (name == "--help") {
                if (has_value) {
                    error = "--help takes no value";
                    return false;
                }
                options.help = true;
                return true;
            }
            if (name == "--blank") {
                if (has_value) {
                    error = "--blank takes no value";
                    return false;
                }
                options.blank = true;
                continue;
            }
            if (name != "--num-lock" && name != "--caps-lock" && name != "--out" &&
                name != "--save-dir" && name != "--describe" && name != "--puzzle" &&
                name != "--export" && name != "--print" && name != "--paper") {
                error =
                    "unknown option " + name + " (script words that start with '-' go after --)";
                return false;
            }
            if (!has_value) {
                if (i + 1 >= args.size()) {
                    error = "option " + name + " needs a value";
                    return false;
                }
                value = args[++i];
            }
            if (name == "--export") {
                if (!puzzle::writes_format(value)) {
                    error = "--export writes a .puz or an .ipuz file, not \"" + value + "\"";
                    return false;
                }
                options.exported = value;
                continue;
            }
            if (name == "--describe" || name == "--puzzle") {
                if (value.empty()) {
                    error = name + " needs a puzzle file";
                    return false;
                }
                (name == "--describe" ? options.describe : options.puzzle) = value;
                continue;
            }
            if (name == "--print" || name == "--paper") {
                if (value.empty()) {
                    error = name + (name == "--print" ? " needs a file" : " needs a paper size");
                    return false;
                }
                (name == "--print" ? options.print : options.paper) = value;
                continue;
            }
            if (name == "--out" || name == "--save-dir") {
                if (value.empty()) {
                    error = name + " needs a directory";
                    return false;
                }
                (name == "--out" ? options.out_dir : options.save_dir) = value;
                continue;
            }
            const std::optional<bool> state = on_off(value);
            if (!state) {
                error = name + " takes on or off, not \"" + value + "\"";
                return false;
            }
            (name == "--num-lock" ? options.num_lock : options.caps_lock) = *state;
            continue;
        }
        options_done = true;
        if (!options.script.empty()) options.script += ' ';
        options.script += arg;
    }
    return true;
}

// A name as the system's calls take it: on Windows the UTF-8 of the command
// line made wide, where a narrow name would be read in the ANSI code page.
std::filesystem::path path_of(const std::string& name) {
#ifdef _WIN32
    std::wstring wide;
    if (widen(name, wide)) return wide;
#endif
    return name;
}

std::FILE* open_for_writing(const std::string& name) {
#ifdef _WIN32
    std::wstring wide;
    return widen(name, wide) ? _wfopen(wide.c_str(), L"wb") : nullptr;
#else
    return std::fopen(name.c_str(), "wb");
#endif
}

// Creates `dir` if it does not exist; false, with the reason in `error`, if
// it cannot be made or is no directory.
bool make_directory(const std::string& dir, std::string_view what, std::string& error) {
    std::error_code ec;
    const std::filesystem::path path = path_of(dir);
    std::filesystem::create_directories(path, ec);
    if (ec || !std::filesystem::is_directory(path, ec)) {
        error = "cannot create " + std::string(what) + " " + dir +
                (ec ? ": " + ec.message() : std::string());
        return false;
    }
    return true;
}

// One line on standard error, whatever the arguments quoted in it hold.
void report(std::ostream& err, std::string_view message) {
    std::string line = "tavik-replay: ";
    for (const char c : message) {
        const auto u = static_cast<unsigned char>(c);
        line += (u < 32 || u == 127) ? '?' : c;
    }
    err << line << '\n';
}

bool write_text_rows(const Screen& screen, std::FILE* file) {
    std::string rows;
    for (int row = 1; row <= text_rows; ++row) {
        std::string codes;
        for (int column = 1; column <= text_columns; ++column)
            codes += char(screen.text_cell(row, column).character);
        rows += cp437_to_utf8(codes) + '\n';
    }
    return std::fwrite(rows.data(), 1, rows.size(), file) == rows.size();
}

// A name in `directory`, parted by '/' on every system (Windows takes it
// too), so that the driver names its files alike everywhere.
std::string in_directory(const std::string& directory, const std::string& name) {
    const char last = directory.empty() ? '/' : directory.back();
#ifdef _WIN32
    const bool parted = last == '/' || last == '\\';
#else
    const bool parted = last == '/';
#endif
    return directory + (parted ? "" : "/") + name;
}

// A shot's file written only in part (a full disk, a file-size limit) is
// no picture of anything: it goes again. Only a regular file is removed,
// never what a link in its place points to, nor the link.
void remove_partial(const std::string& name) {
    std::error_code ec;
    const std::filesystem::path path = path_of(name);
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec)))
        std::filesystem::remove(path, ec);
}

// Writes one shot: NAME.png, and NAME.txt on the text screen. False, with
// the file and the reason in `error`, when a file could not be written
// whole; what was written of it is gone again.
bool write_shot(const Screen& shown, const std::string& base, std::string& error) {
    for (const bool text : {false, true}) {
        if (text && shown.state().mode != Mode::text) break;
        const std::string path = base + (text ? ".txt" : ".png");
        errno = 0;
        std::FILE* file = open_for_writing(path);
        bool written =
            file != nullptr && (text ? write_text_rows(shown, file) : write_png(shown, file));
        if (file != nullptr) written = std::fclose(file) == 0 && written;
        if (written) continue;
        const int reason = errno;
        remove_partial(path);
        error =
            "could not write " + path + (reason ? ": " + std::string(std::strerror(reason)) : "");
        return false;
    }
    return true;
}

#ifdef TAVIK_PRINT
// The letters the board shows, one text per square.
print::Fill fill_of(const Game& game) {
    print::Fill fill(size_t(game.puzzle.width) * size_t(game.puzzle.height));
    for (int cell = 1; cell <= game.cells.count; ++cell) {
        const std::string& letter = game.board().entry(cell);
        if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'Z') continue;
        const puzzle::Square square = game.cells.squares[size_t(cell)];
        fill[size_t((square.row - 1) * game.puzzle.width + square.column - 1)] = letter;
    }
    return fill;
}
#endif

// Prints the puzzle `played` to the file `path`, with the letters `game`
// left on its board (none without a game, or with --blank); false, with the
// reason in `error`, when the page could not be made or written.
bool print_to(const std::string& path, const puzzle::Puzzle& played,
              [[maybe_unused]] const Game* game, [[maybe_unused]] const Options& options,
              std::string& error) {
#ifdef TAVIK_PRINT
    print::PrintOptions settings;
    if (!options.paper.empty()) settings.paper = *print::paper_named(options.paper);
    const print::Fill fill = game != nullptr && !options.blank ? fill_of(*game) : print::Fill();
    const print::PrintedPuzzle printed = print::print_puzzle(played, fill, settings);
    if (!printed.ok()) {
        error = "could not print " + path + ": " + printed.error;
        return false;
    }
    const ReplaceOutcome written = system_files().replace_file(path, printed.pdf);
    if (written.error != 0) {
        error = "could not write " + path + ": " + system_files().describe(written.error);
        return false;
    }
    return true;
#else
    error = "cannot print " + path + ": this build has no printing";
    (void)played;
    return false;
#endif
}

}  // namespace

int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options options;
    std::string error;
    std::vector<ScriptStep> steps;
    if (!parse_options(args, options, error)) {
        report(err, error);
        return usage_status;
    }
    if (options.help) {
        out << usage << '\n' << help_text;
        out.flush();
        return 0;
    }
    if (options.print.empty() && (options.blank || !options.paper.empty())) {
        report(err, options.blank ? "--blank goes with --print" : "--paper goes with --print");
        return usage_status;
    }
    if (!options.print.empty()) {
#ifdef TAVIK_PRINT
        if (!options.paper.empty() && !print::paper_named(options.paper)) {
            report(err, "--paper takes a4 or letter, not \"" + options.paper + "\"");
            return usage_status;
        }
#else
        report(err, "--print: this build has no printing");
        return usage_status;
#endif
    }
    if (!options.describe.empty()) {
        if (!options.script.empty() || !options.exported.empty() || !options.print.empty()) {
            report(err, !options.script.empty()  ? "--describe runs no script"
                        : !options.print.empty() ? "--describe prints no page"
                                                 : "--describe exports nothing");
            return usage_status;
        }
        const puzzle::PuzzleFile file = puzzle::read_puzzle_file(system_files(), options.describe);
        if (!file.ok()) {
            report(err, options.describe + ": " + file.error);
            return usage_status;
        }
        for (const std::string& notice : file.notices)
            report(err, options.describe + ": " + notice);
        out << puzzle::describe_json(file.puzzle) << '\n';
        out.flush();
        return 0;
    }
    // A puzzle file is read before anything is written: one that cannot be
    // played ends the run with its one line.
    puzzle::PuzzleFile played;
    if (!options.puzzle.empty()) {
        played = puzzle::read_puzzle_file(system_files(), options.puzzle);
        if (!played.ok()) {
            report(err, options.puzzle + ": " + played.error);
            return usage_status;
        }
        for (const std::string& notice : played.notices)
            report(err, options.puzzle + ": " + notice);
    }
    const puzzle::Puzzle& chosen =
        options.puzzle.empty() ? puzzle::builtin_puzzle() : played.puzzle;
    // Nothing to type: the grid is printed as a run would leave it, empty.
    if (!options.print.empty() && options.script.empty() && options.exported.empty()) {
        if (print_to(options.print, chosen, nullptr, options, error)) return 0;
        report(err, error);
        return 1;
    }
    if (!parse_script(options.script, steps, error) ||
        !make_directory(options.out_dir, "output directory", error) ||
        (!options.save_dir.empty() && !make_directory(options.save_dir, "save directory", error))) {
        report(err, error);
        return usage_status;
    }

    ErrorTrap errors;
    HeadlessPlatform platform{std::move(steps)};
    platform.locks = {options.num_lock, options.caps_lock};
    Keyboard keyboard;
    Screen screen{errors};
    Game game{screen, keyboard, errors, platform, system_files(), chosen};
    game.save_folders = saves::folders_for(options.save_dir, user_data_folder());
    game.notify = [&](const std::string& line) { report(err, line); };

    bool shots_failed = false;
    platform.on_shot = [&](const std::string& name, const Screen& shown) {
        const std::string base = in_directory(options.out_dir, name);
        std::string failure;
        if (!write_shot(shown, base, failure)) {
            report(err, failure);
            shots_failed = true;
        }
    };

    bool ended_by_program = false;
    int status = 0;
    try {
        status = game.run_to_end(Game::Words::system, [&] {
            ended_by_program = true;
            platform.on_shot(std::string(final_shot_name), screen);
        });
    } catch (const HeadlessPlatform::ScriptEnded&) {
        ended_by_program = false;
        status = game.exit_status();
    }

    // The puzzle with what the board holds at the end.
    if (!options.exported.empty()) {
        // One letter a white square in reading order, as the board holds it.
        std::string fill;
        for (int cell = 1; cell <= game.cells.count; ++cell) {
            const std::string& letter = game.board().entry(cell);
            fill += letter.empty() ? ' ' : letter[0];
        }
        if (const std::string failure =
                puzzle::export_puzzle(system_files(), options.exported, chosen, fill);
            !failure.empty()) {
            report(err, options.exported + ": " + failure);
            if (status == 0) status = 1;
        }
    }
    bool print_failed = false;
    if (!options.print.empty()) {
        if (!print_to(options.print, chosen, &game, options, error)) {
            report(err, error);
            print_failed = true;
        }
    }

    // What the game says of the board at the end ("Solved"), when it says anything.
    if (!platform.status.empty()) out << "status: " << platform.status << '\n';
    out << "locks: num=" << (keyboard.num_lock() ? "on" : "off")
        << " caps=" << (keyboard.caps_lock() ? "on" : "off") << '\n';
    out << "ended: " << (ended_by_program ? "program" : "script") << '\n';
    out.flush();
    if (status == 0 && (shots_failed || print_failed)) status = 1;
    return status;
}

int main(const std::vector<std::string>& args) {
    return main(args, std::cout, std::cerr);
}

}  // namespace tavik::replay
