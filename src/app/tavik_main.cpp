// The game in a window. Its options only choose how the window starts.
#include <iostream>
#include <string>
#include <vector>

#include "app/options/options.h"
#include "core/errors.h"
#include "game/game.h"
#include "input/keyboard.h"
#include "platform/file_system.h"
#include "platform/posix/posix_file_system.h"
#include "platform/sdl/sdl_platform.h"
#include "screen/screen.h"

int main(int argc, char** argv) {
    using namespace tavik;
    WindowOptions window;
    if (const auto status = options::read(std::vector<std::string>(argv + 1, argv + argc), window,
                                          std::cout, std::cerr))
        return *status;
    SdlPlatform platform{window};
    if (!platform.ok()) {
        std::cerr << "tavik: cannot open the window: " << platform.error()
                  << "; tavik-replay plays the game without one\n";
        return 1;
    }
    if (!platform.notice().empty()) std::cerr << "tavik: " << platform.notice() << '\n';
    ErrorTrap errors;
    Keyboard keyboard;
    Screen screen{errors};
    Game game{screen, keyboard, errors, platform, posix_file_system()};
    game.notify = [](const std::string& line) { std::cerr << "tavik: " << line << '\n'; };
    const auto report_save = [&game] {
        if (!game.save_failure.empty())
            std::cerr << "tavik: could not save " << save_file_name << ": " << game.save_failure
                      << '\n';
        return game.exit_status();
    };
    // The display gone (on the closing screen, say): the save has been
    // written or has failed, and the status says which.
    platform.on_display_lost(report_save);

    int status = 0;
    try {
        game.run();
    } catch (const ProgramEnd& end) {
        status = end.exit_status;
    }
    const int saved = report_save();
    return status != 0 ? status : saved;
}
