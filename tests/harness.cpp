#include "harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <system_error>

namespace tavik::testing {

GameHarness::GameHarness(FileSystem& files, const puzzle::Puzzle& puzzle)
    : screen(errors), game(screen, keyboard, errors, platform, files, puzzle) {
    game.notify = [this](const std::string& line) { notices.push_back(line); };
    platform.on_shot = [this](const std::string& name, const Screen& s) {
        shots[name].assign(s.pixels().begin(), s.pixels().end());
        shot_modes[name] = s.state().mode;
        shot_generations[name] = s.generation();
        if (s.state().mode == Mode::text) {
            std::vector<TextCell>& cells = text_shots[name];
            cells.clear();
            for (int row = 1; row <= text_rows; ++row)
                for (int column = 1; column <= text_columns; ++column)
                    cells.push_back(s.text_cell(row, column));
        } else {
            text_shots.erase(name);
        }
    };
}

void GameHarness::keys(std::string_view script) {
    std::vector<ScriptStep> steps;
    std::string error;
    if (!parse_script(script, steps, error)) {
        ADD_FAILURE() << "bad script: " << error;
        return;
    }
    platform.append(std::move(steps));
}

GameHarness::Ended GameHarness::run() {
    try {
        game.run();
    } catch (const ProgramEnd& end) {
        exit_status = end.exit_status;
        platform.on_shot("final", screen);
        return Ended::program;
    } catch (const HeadlessPlatform::ScriptEnded&) {
        return Ended::script;
    }
    ADD_FAILURE() << "Game::run returned";
    return Ended::program;
}

namespace {

#ifdef _WIN32
constexpr const char* data_variable = "APPDATA";
#else
constexpr const char* data_variable = "XDG_DATA_HOME";
#endif

// Nothing unsets it.
void set_data_folder(const std::optional<std::string>& folder) {
#ifdef _WIN32
    _putenv_s(data_variable, folder ? folder->c_str() : "");
#else
    if (folder) {
        setenv(data_variable, folder->c_str(), 1);
    } else {
        unsetenv(data_variable);
    }
#endif
}

}  // namespace

ScopedTempDir::ScopedTempDir() {
    std::error_code ec;
    previous_ = std::filesystem::current_path(ec).string();
    // A name nobody has: the directory is made only where none was.
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(ec);
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100 && path.empty() && !ec; ++attempt) {
        const auto candidate = temporary / ("tavik-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(candidate, ec)) path = candidate.string();
    }
    if (!path.empty()) std::filesystem::current_path(path, ec);
    if (path.empty() || ec) ADD_FAILURE() << "could not make a temporary directory";
    // The user's data folder inside it too: a program run in the test keeps
    // its puzzle saves there, never in the real one.
    if (const char* data = std::getenv(data_variable)) previous_data_ = data;
    set_data_folder(path + "/data");
}

ScopedTempDir::~ScopedTempDir() {
    std::error_code ec;
    set_data_folder(previous_data_);
    if (!previous_.empty()) std::filesystem::current_path(previous_, ec);
    if (!path.empty()) std::filesystem::remove_all(path, ec);
}

}  // namespace tavik::testing
