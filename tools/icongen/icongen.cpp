// Build-time generator: draws the game's icon from its logo art (icon.h) and
// writes it as PNG files of each size given, OUT_DIR/SIZE/NAME.png, and as
// the C++ source of the window's icon (tavik::window_icon) at WINDOW_SIZE
// unless WINDOW_ICON_CPP is "-" (the web page's icons are files alone).
//
//     tavik-icongen OUT_DIR NAME WINDOW_ICON_CPP WINDOW_SIZE SIZE...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/errors.h"
#include "icon.h"
#include "screen/png/png.h"
#include "screen/screen.h"

namespace {

bool write_source(const std::string& path, const tavik::icon::Image& image) {
    std::ofstream out(path, std::ios::trunc);
    out << "// Made by tavik-icongen from the logo art.\n"
           "#include \"platform/window_icon.h\"\n\n"
           "namespace tavik {\n\nnamespace {\nconst uint8_t pixels[] = {";
    for (size_t i = 0; i < image.rgba.size(); ++i)
        out << (i % 16 == 0 ? "\n   " : "") << ' ' << int(image.rgba[i]) << ',';
    out << "\n};\n}  // namespace\n\nconst WindowIcon window_icon{" << image.size << ", "
        << image.size << ", pixels};\n\n}  // namespace tavik\n";
    out.close();
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr,
                     "usage: tavik-icongen OUT_DIR NAME WINDOW_ICON_CPP WINDOW_SIZE SIZE...\n");
        return 2;
    }
    tavik::ErrorTrap errors;
    tavik::Screen screen{errors};
    screen.set_mode(tavik::Mode::graphics);
    tavik::icon::draw(screen);
    const tavik::icon::Image drawn = tavik::icon::cut_out(screen);

    const std::filesystem::path out_dir = argv[1];
    const std::string name = argv[2];
    for (int i = 5; i < argc; ++i) {
        const int size = std::stoi(argv[i]);
        const std::filesystem::path dir = out_dir / std::to_string(size);
        std::filesystem::create_directories(dir);
        const tavik::icon::Image icon = tavik::icon::scaled(drawn, size);
        if (!tavik::write_rgba_png((dir / (name + ".png")).string(), icon.rgba.data(), icon.size,
                                   icon.size)) {
            std::fprintf(stderr, "tavik-icongen: cannot write the %d pixel icon\n", size);
            return 1;
        }
    }
    if (std::string(argv[3]) != "-" &&
        !write_source(argv[3], tavik::icon::scaled(drawn, std::stoi(argv[4])))) {
        std::fprintf(stderr, "tavik-icongen: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
