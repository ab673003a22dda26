// The game in a window: its own puzzle, or the puzzle file it is given.
//
// The window is the X11 backend's where the build chose it (Linux), SDL's
// elsewhere. SDL's own header declares main: on Windows SDL starts the
// program itself and calls this main with the command line in UTF-8.
#ifndef TAVIK_X11_WINDOW
#include <SDL.h>
#endif

#include <iostream>
#include <string>
#include <vector>

#include "app/options/options.h"
#include "core/errors.h"
#include "game/game.h"
#include "game/save_place.h"
#include "input/keyboard.h"
#include "platform/file_system.h"
#ifdef _WIN32
#include "platform/windows/console.h"
#include "platform/windows/windows_file_system.h"
#else
#include "platform/posix/posix_file_system.h"
#include "platform/posix/process.h"
#endif
#ifdef TAVIK_X11_WINDOW
#include "platform/x11/x11_platform.h"
#else
#include "platform/sdl/sdl_platform.h"
#endif
#include "platform/terminal.h"
#include "puzzle/files/puzzle_files.h"
#include "puzzle/puzzle.h"
#include "screen/screen.h"

namespace {

#ifdef TAVIK_X11_WINDOW
using GameWindow = tavik::X11Platform;
#else
using GameWindow = tavik::SdlPlatform;
#endif

// The files of the system the game runs on.
tavik::FileSystem& system_files() {
#ifdef _WIN32
    return tavik::windows_file_system();
#else
    return tavik::posix_file_system();
#endif
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tavik;
#ifdef _WIN32
    use_parent_console();
#else
    // A save past a file-size limit fails as any other does, instead of the
    // game being killed in it.
    ignore_file_size_signal();
#endif
    WindowOptions window;
    std::string puzzle_path, save_dir;
    if (const auto status = options::read(std::vector<std::string>(argv + 1, argv + argc), window,
                                          puzzle_path, save_dir, std::cout, std::cerr))
        return *status;
    // A puzzle file is read before the window opens: one that cannot be
    // played is one line and status 2, with nothing shown or written.
    puzzle::PuzzleFile played;
    if (!puzzle_path.empty()) {
        played = puzzle::read_puzzle_file(system_files(), puzzle_path);
        if (!played.ok()) {
            std::cerr << "tavik: " << puzzle_path << ": " << played.error << '\n';
            return 2;
        }
        for (const std::string& notice : played.notices)
            std::cerr << "tavik: " << puzzle_path << ": " << notice << '\n';
    }
#ifndef _WIN32
    // Each signal is one close request, as the close button is.
    CloseSignals signals;
#endif
    GameWindow platform{window};
    if (!platform.ok()) {
        std::cerr << "tavik: cannot open the window: " << platform.error()
                  << "; tavik-replay plays the game without one\n";
        return 1;
    }
    if (!platform.notice().empty()) std::cerr << "tavik: " << platform.notice() << '\n';
#ifndef _WIN32
    platform.take_close_signals([&signals] { return signals.take(); });
#endif
    ErrorTrap errors;
    Keyboard keyboard;
    Screen screen{errors};
    Game game{screen,         keyboard,
              errors,         platform,
              system_files(), puzzle_path.empty() ? puzzle::builtin_puzzle() : played.puzzle};
    game.save_folders = saves::folders_for(save_dir, user_data_folder());
    game.notify = [](const std::string& line) { std::cerr << "tavik: " << line << '\n'; };
    // The display gone on the closing screen: the save has been written or
    // has failed, and the status says which. Gone before it (the X server
    // killed, the session ended), the run did not end as the player chose:
    // said, with status 1; a save file is as the player last saved it.
    platform.on_display_lost([&game, &screen] {
        if (screen.state().mode == Mode::text) return game.report_save(Game::Words::system);
        std::cerr << "tavik: the connection to the display was lost: the board on the screen "
                     "was not saved\n";
        return 1;
    });

    return game.run_to_end(Game::Words::system, [&screen] {
#ifndef _WIN32
        // The closing screen stays on the terminal the game was started from.
        if (screen.state().mode == Mode::text && standard_output_is_terminal())
            std::cout << ansi_text_screen(screen) << std::flush;
#else
        (void)screen;
#endif
    });
}
