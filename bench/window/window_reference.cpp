// The pictures the window must show for a script of keys, for the window
// benchmark to wait on: the real game on the headless backend, as the replay
// driver runs it, with the screens written as binary PPM files (RGB, the
// screen's own size) that the window probe compares the window with.
//
//   tavik-window-reference [--out DIR] [--puzzle FILE] [--] SCRIPT...
//
// DIR/title.ppm is the title screen once it is complete: as it stands when
// the prompt's first blink begins, prompt shown. (A replay shot of the title
// is taken at the game's first keyboard read, before the prompt is drawn.)
// Every <shot:NAME> writes DIR/NAME.ppm, and the screen the program ends on
// is DIR/final.ppm. The keyboard starts with both lock keys off, as a fresh
// X server's does. With --puzzle the game plays that puzzle file, as the
// window does when given it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "core/errors.h"
#include "game/game.h"
#include "input/keyboard.h"
#include "platform/file_system.h"
#include "platform/headless/headless.h"
#include "platform/posix/posix_file_system.h"
#include "puzzle/builtin.h"
#include "puzzle/files/puzzle_files.h"
#include "puzzle/puzzle.h"
#include "screen/picture.h"
#include "screen/screen.h"

namespace tavik {
namespace {

bool write_ppm(const Screen& screen, const std::string& path) {
    std::vector<uint8_t> scratch;
    const IndexedPicture picture = picture_of(screen, scratch);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << "P6\n" << picture.width << ' ' << picture.height << "\n255\n";
    for (size_t i = 0; i < size_t(picture.width) * size_t(picture.height); ++i) {
        const Rgb c = vga_palette[picture.pixels[i] & 0x0F];
        const char rgb[3] = {char(c.r), char(c.g), char(c.b)};
        file.write(rgb, 3);
    }
    file.close();
    return bool(file);
}

int run(int argc, char** argv) {
    std::string out_dir = ".";
    std::string script, puzzle_path;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out_dir = argv[++i];
        } else if (arg == "--puzzle" && i + 1 < argc) {
            puzzle_path = argv[++i];
        } else if (arg == "--") {
            ++i;
            break;
        } else if (arg.starts_with("--")) {
            std::cerr
                << "usage: tavik-window-reference [--out DIR] [--puzzle FILE] [--] SCRIPT...\n";
            return 2;
        } else {
            break;
        }
    }
    for (; i < argc; ++i) script += std::string(script.empty() ? "" : " ") + argv[i];

    std::vector<ScriptStep> steps;
    std::string error;
    if (!parse_script(script, steps, error)) {
        std::cerr << "tavik-window-reference: " << error << '\n';
        return 2;
    }
    puzzle::PuzzleFile played;
    if (!puzzle_path.empty()) {
        played = puzzle::read_puzzle_file(posix_file_system(), puzzle_path);
        if (!played.ok()) {
            std::cerr << "tavik-window-reference: " << puzzle_path << ": " << played.error << '\n';
            return 2;
        }
    }
    std::filesystem::create_directories(out_dir);

    bool failed = false;
    const auto write = [&](const std::string& name, const Screen& screen) {
        const std::string path = (std::filesystem::path(out_dir) / (name + ".ppm")).string();
        if (!write_ppm(screen, path)) {
            std::cerr << "tavik-window-reference: could not write " << path << '\n';
            failed = true;
        }
    };

    ErrorTrap errors;
    Keyboard keyboard;
    Screen screen{errors};
    // Presented as the window presents, so that keys come as they do there:
    // none before the first frame, which is the title's first pause, the
    // title complete with its prompt shown.
    HeadlessPlatform platform{std::move(steps)};
    platform.show_in_window(screen_width, screen_height);
    platform.on_present = [&](const HeadlessPlatform::Present&) {
        if (platform.presents().size() == 1) write("title", screen);
    };
    platform.on_shot = write;
    platform.locks = {false, false};
    Game game{screen,
              keyboard,
              errors,
              platform,
              posix_file_system(),
              puzzle_path.empty() ? puzzle::builtin_puzzle() : played.puzzle};
    try {
        game.run();
    } catch (const ProgramEnd&) {
        write("final", screen);
    } catch (const HeadlessPlatform::ScriptEnded&) {
        // The script ran out before the program ended: the shots are all there is.
    }
    return failed ? 1 : 0;
}

}  // namespace
}  // namespace tavik

int main(int argc, char** argv) {
    return tavik::run(argc, argv);
}
