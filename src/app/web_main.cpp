// The game in a web page. The page starts it; it ends on the closing screen,
// which stays on the canvas.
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
    Game game{screen, keyboard, errors, platform, local_storage_file_system()};
    // A save that cannot be read is named on the page by the storage, in its
    // own words; the game's notices go nowhere else (there is no standard
    // error to tell).

    int status = 0;
    try {
        game.run();
    } catch (const ProgramEnd& end) {
        status = end.exit_status;
    }
    // The page has no standard error anyone reads: a failed save is said
    // beside the canvas.
    if (!game.save_failure.empty()) {
        const std::string storage = last_store_failure();
        const std::string line = std::string("Could not save ") + save_file_name + ": " +
                                 (storage.empty() ? game.save_failure : storage);
        tavik_web_report(line.c_str());
    }
    return status != 0 ? status : game.exit_status();
}
