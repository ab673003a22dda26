#pragma once
// The picture the bare SDL2 program and the floor program show, the same in
// both: a 640 x 480, 16-colour "title" whose 128 x 16 prompt blinks (400 ms
// shown, 1500 ms hidden), then a still "board" where every key inverts one
// 8 x 5 block, a different one each time.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace plain {

constexpr int width = 640, height = 480;
constexpr uint32_t prompt_shown_ms = 400, prompt_hidden_ms = 1500;

constexpr std::array<uint32_t, 16> palette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

struct Area {
    int x = 0, y = 0, w = 0, h = 0;
};

struct Picture {
    std::vector<uint8_t> index = std::vector<uint8_t>(size_t(width) * height);
    int keys = 0;  // keys taken on the board

    void fill(int x, int y, int w, int h, uint8_t colour) {
        for (int row = y; row < y + h; ++row)
            std::memset(&index[size_t(row * width + x)], colour, size_t(w));
    }
    void invert(int x, int y, int w, int h) {
        for (int row = y; row < y + h; ++row)
            for (int col = x; col < x + w; ++col) index[size_t(row * width + col)] ^= 0x0F;
    }

    // A framed picture of a few colours, then the prompt in its shown phase.
    void title() {
        fill(0, 0, width, height, 1);
        fill(16, 12, width - 32, height - 24, 0);
        for (int i = 0; i < 8; ++i) fill(40 + i * 70, 120, 60, 90, uint8_t(4 + (i % 2) * 8));
        prompt(true);
    }
    Area prompt(bool shown) {
        const Area a{392, 416, 128, 16};
        fill(a.x, a.y, a.w, a.h, shown ? 14 : 0);
        return a;
    }
    // A grid of white squares on black.
    void board() {
        fill(16, 12, width - 32, height - 24, 0);
        for (int row = 0; row < 13; ++row)
            for (int col = 0; col < 13; ++col) fill(60 + col * 24, 40 + row * 24, 22, 22, 15);
    }
    // One 40-pixel block per key, never the same twice in a row.
    Area key() {
        const int k = keys++;
        const Area a{62 + (k % 13) * 24, 48 + ((k / 13) % 13) * 24, 8, 5};
        invert(a.x, a.y, a.w, a.h);
        return a;
    }
};

inline bool write_ppm(const Picture& picture, const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    for (const uint8_t i : picture.index) {
        const uint32_t c = palette[i & 0x0F];
        const unsigned char rgb[3] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
        std::fwrite(rgb, 1, 3, file);
    }
    return std::fclose(file) == 0;
}

// DIR/title.ppm and DIR/board.ppm, the first two pictures shown; 0 when written.
inline int write_references(const std::string& dir) {
    Picture picture;
    picture.title();
    if (!write_ppm(picture, dir + "/title.ppm")) return 1;
    picture.board();
    if (!write_ppm(picture, dir + "/board.ppm")) return 1;
    return 0;
}

// The whole multiple the game's window takes on a display of this size,
// room left for a title bar.
inline int window_scale(int display_width, int display_height) {
    const int s = std::min(display_width / width, (display_height - 32) / height);
    return s < 1 ? 1 : s;
}

}  // namespace plain
