#include "app/replay/replay.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <ostream>
#include <string_view>
#include <system_error>

#include "game/game.h"
#include "platform/file_system.h"
#include "platform/headless/headless.h"
#include "screen/cp437.h"
#include "screen/png.h"
#include "screen/screen.h"

namespace tavik::replay {

namespace {

constexpr int usage_status = 2;

struct Options {
    bool num_lock = true;
    bool caps_lock = false;
    std::string out_dir = ".";
    std::string script;
};

std::optional<bool> on_off(std::string_view value) {
    if (value == "on") return true;
    if (value == "off") return false;
    return std::nullopt;
}

// Options come first; "--" or the first other argument ends them, and every
// argument from there on is script, whatever it looks like.
bool parse_options(const std::vector<std::string>& args, Options& options, std::string& error) {
    bool options_done = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!options_done && arg == "--") {
            options_done = true;
            continue;
        }
        if (!options_done && arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            std::string name = arg, value;
            bool has_value = false;
            if (const size_t eq = arg.find('='); eq != std::string::npos) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
                has_value = true;
            }
            if (name != "--num-lock" && name != "--caps-lock" && name != "--out") {
                error = "unknown option " + name;
                return false;
            }
            if (!has_value) {
                if (i + 1 >= args.size()) {
                    error = "option " + name + " needs a value";
                    return false;
                }
                value = args[++i];
            }
            if (name == "--out") {
                if (value.empty()) {
                    error = "--out needs a directory";
                    return false;
                }
                options.out_dir = value;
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

// One line on standard error, whatever the arguments quoted in it hold.
void report(std::ostream& err, std::string_view message) {
    std::string line = "tavik-replay: ";
    for (const char c : message) {
        const auto u = static_cast<unsigned char>(c);
        line += (u < 32 || u == 127) ? '?' : c;
    }
    err << line << '\n';
}

bool write_text_rows(const Screen& screen, const std::string& path) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    for (int row = 1; row <= text_rows; ++row) {
        std::string codes;
        for (int column = 1; column <= text_columns; ++column)
            codes += char(screen.text_cell(row, column).character);
        file << cp437_to_utf8(codes) << '\n';
    }
    file.close();
    return bool(file);
}

}  // namespace

int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options options;
    std::string error;
    std::vector<ScriptStep> steps;
    if (!parse_options(args, options, error) || !parse_script(options.script, steps, error)) {
        report(err, error);
        return usage_status;
    }
    std::error_code ec;
    std::filesystem::create_directories(options.out_dir, ec);
    if (ec || !std::filesystem::is_directory(options.out_dir, ec)) {
        report(err, "cannot create output directory " + options.out_dir +
                        (ec ? ": " + ec.message() : std::string()));
        return usage_status;
    }

    ErrorTrap errors;
    HeadlessPlatform platform{std::move(steps)};
    platform.locks = {options.num_lock, options.caps_lock};
    Keyboard keyboard;
    Screen screen{errors};
    Game game{screen, keyboard, errors, platform, posix_file_system()};
    game.notify = [&](const std::string& line) { report(err, line); };

    bool shots_failed = false;
    platform.on_shot = [&](const std::string& name, const Screen& shown) {
        const std::string base = (std::filesystem::path(options.out_dir) / name).string();
        bool ok = write_png(shown, base + ".png");
        if (ok && shown.state().mode == Mode::text) ok = write_text_rows(shown, base + ".txt");
        if (!ok) {
            report(err, "could not write " + base);
            shots_failed = true;
        }
    };

    bool ended_by_program = false;
    int status = 0;
    try {
        game.run();
    } catch (const ProgramEnd& end) {
        ended_by_program = true;
        status = end.exit_status;
        platform.on_shot("final", screen);
    } catch (const HeadlessPlatform::ScriptEnded&) {
        ended_by_program = false;
    }
    if (!game.save_failure.empty())
        report(err, "could not save " + std::string(save_file_name) + ": " + game.save_failure);
    if (status == 0) status = game.exit_status();

    out << "locks: num=" << (keyboard.num_lock() ? "on" : "off")
        << " caps=" << (keyboard.caps_lock() ? "on" : "off") << '\n';
    out << "ended: " << (ended_by_program ? "program" : "script") << '\n';
    out.flush();
    if (status == 0 && shots_failed) status = 1;
    return status;
}

int main(const std::vector<std::string>& args) {
    return main(args, std::cout, std::cerr);
}

}  // namespace tavik::replay
