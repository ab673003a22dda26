// The pictures the window must show for a script of keys, for the window
// benchmark to wait on: the real game on the headless backend, as the replay
// driver runs it, with the screens written as binary PPM files (RGB, the
// screen's own size) that the window probe compares the window with.
//
//   tavik-window-reference [--out DIR] [--] SCRIPT...
//
// DIR/title.ppm is the title screen once it is complete: as it stands when
// the prompt's first blink begins, prompt shown. (A replay shot of the title
// is taken at the game's first keyboard read, before the prompt is drawn.)
// Every <shot:NAME> writes DIR/NAME.ppm, and the screen the program ends on
// is DIR/final.ppm. The keyboard starts with both lock keys off, as a fresh
// X server's does.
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

// The headless backend, with one more picture: the screen at the first pause,
// which is the title prompt's first shown phase.
class ReferencePlatform final : public Platform {
  public:
    ReferencePlatform(std::vector<ScriptStep> steps, std::function<void(const Screen&)> on_title)
        : inner_(std::move(steps)), on_title_(std::move(on_title)) {}

    HeadlessPlatform& inner() { return inner_; }

    LockState initial_locks() const override { return inner_.initial_locks(); }
    // Before the title's first pause nothing has been shown, so no key has
    // been typed yet: the title's first poll finds none, as in the window,
    // and the prompt blinks once (a key already there would end the title
    // without a pause).
    void pump(Keyboard& keyboard, const Screen& screen) override {
        if (title_written_) inner_.pump(keyboard, screen);
    }
    void wait_for_key(Keyboard& keyboard, const Screen& screen) override {
        inner_.wait_for_key(keyboard, screen);
    }
    void pause(std::chrono::milliseconds duration, Keyboard& keyboard,
               const Screen& screen) override {
        if (!title_written_) {
            title_written_ = true;
            on_title_(screen);
        }
        inner_.pause(duration, keyboard, screen);
    }
    void finish(const Screen& screen) override { inner_.finish(screen); }

  private:
    HeadlessPlatform inner_;
    std::function<void(const Screen&)> on_title_;
    bool title_written_ = false;
};

int run(int argc, char** argv) {
    std::string out_dir = ".";
    std::string script;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out_dir = argv[++i];
        } else if (arg == "--") {
            ++i;
            break;
        } else if (arg.starts_with("--")) {
            std::cerr << "usage: tavik-window-reference [--out DIR] [--] SCRIPT...\n";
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
    ReferencePlatform platform{std::move(steps),
                               [&](const Screen& screen) { write("title", screen); }};
    platform.inner().on_shot = write;
    platform.inner().locks = {false, false};
    Keyboard keyboard;
    Screen screen{errors};
    Game game{screen, keyboard, errors, platform, posix_file_system()};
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
