// The game in a web page. The page starts it; it ends on the closing screen,
// which stays on the canvas.
#include <cctype>
#include <string>

#include "core/errors.h"
#include "game/game.h"
#include "input/keyboard.h"
#include "platform/web/browser.h"
#include "platform/web/local_storage.h"
#include "platform/web/web_platform.h"
#include "screen/screen.h"

int main() {
    using namespace tavik;
    WebPlatform platform;
    ErrorTrap errors;
    Keyboard keyboard;
    Screen screen{errors};
    FileSystem& files = local_storage_file_system();
    Game game{screen, keyboard, errors, platform, files};
    // The page has no standard error anyone reads: the game's notices (a save
    // that cannot be read) and a failed save are said beside the canvas.
    const auto say = [](std::string line) {
        if (!line.empty()) line[0] = char(std::toupper(static_cast<unsigned char>(line[0])));
        tavik_web_report(line.c_str());
    };
    game.notify = say;

    int status = 0;
    try {
        game.run();
    } catch (const ProgramEnd& end) {
        status = end.exit_status;
    }
    if (!game.save_failure.empty())
        say(std::string("could not save ") + save_file_name + ": " +
            files.describe(game.save_error));
    return status != 0 ? status : game.exit_status();
}
