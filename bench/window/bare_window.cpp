// The bare SDL2 program the window benchmark measures the game against: the
// plainest way to show a 640 x 480, 16-colour picture in a 1280 x 960 window
// with SDL's default renderer and a streaming texture. Every change converts
// the whole picture through the palette, uploads it and presents it; in
// between it sleeps in the event wait.
//
//   tavik-bare-window                 opens the window
//   tavik-bare-window --reference DIR writes DIR/title.ppm and DIR/board.ppm,
//                                     the first two pictures it shows
//
// It opens on a "title" whose 128 x 16 prompt blinks (400 ms shown, 1500 ms
// hidden); the first key leaves it for a still "board", where every further
// key inverts one 8 x 5 block, a different one each time. Esc or the close
// button ends it.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int width = 640, height = 480;
constexpr int window_width = 1280, window_height = 960;
constexpr uint32_t prompt_shown_ms = 400, prompt_hidden_ms = 1500;

constexpr std::array<uint32_t, 16> palette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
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
    void prompt(bool shown) { fill(392, 416, 128, 16, shown ? 14 : 0); }
    // A grid of white squares on black.
    void board() {
        fill(16, 12, width - 32, height - 24, 0);
        for (int row = 0; row < 13; ++row)
            for (int col = 0; col < 13; ++col) fill(60 + col * 24, 40 + row * 24, 22, 22, 15);
    }
    // One 40-pixel block per key, never the same twice in a row.
    void key() {
        const int k = keys++;
        invert(62 + (k % 13) * 24, 48 + ((k / 13) % 13) * 24, 8, 5);
    }
};

bool write_ppm(const Picture& picture, const std::string& path) {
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

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::vector<uint32_t> argb = std::vector<uint32_t>(size_t(width) * height);

    bool open() {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
        window = SDL_CreateWindow("tavik-bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  window_width, window_height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window) return false;
        renderer = SDL_CreateRenderer(window, -1, 0);
        if (!renderer) return false;
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    width, height);
        return texture != nullptr;
    }
    ~Window() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }

    void present(const Picture& picture) {
        for (size_t i = 0; i < argb.size(); ++i)
            argb[i] = 0xFF000000u | palette[picture.index[i] & 0x0F];
        SDL_UpdateTexture(texture, nullptr, argb.data(), width * 4);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        int scale = std::min(w / width, h / height);
        if (scale < 1) scale = 1;
        const SDL_Rect frame{(w - width * scale) / 2, (h - height * scale) / 2, width * scale,
                             height * scale};
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, &frame);
        SDL_RenderPresent(renderer);
    }
};

int write_references(const std::string& dir) {
    Picture picture;
    picture.title();
    if (!write_ppm(picture, dir + "/title.ppm")) return 1;
    picture.board();
    if (!write_ppm(picture, dir + "/board.ppm")) return 1;
    return 0;
}

int run() {
    Window window;
    if (!window.open()) {
        std::fprintf(stderr, "tavik-bare-window: %s\n", SDL_GetError());
        return 1;
    }
    Picture picture;
    picture.title();
    window.present(picture);

    bool on_title = true, prompt_shown = true;
    uint64_t next_blink = SDL_GetTicks64() + prompt_shown_ms;
    for (;;) {
        SDL_Event e;
        bool got = false;
        if (on_title) {
            const uint64_t now = SDL_GetTicks64();
            got = now < next_blink && SDL_WaitEventTimeout(&e, int(next_blink - now));
            if (!got) {
                prompt_shown = !prompt_shown;
                picture.prompt(prompt_shown);
                next_blink = SDL_GetTicks64() + (prompt_shown ? prompt_shown_ms : prompt_hidden_ms);
                window.present(picture);
                continue;
            }
        } else {
            got = SDL_WaitEvent(&e);
            if (!got) return 1;
        }
        bool changed = false;
        do {
            if (e.type == SDL_QUIT) return 0;
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED)
                changed = true;
            if (e.type == SDL_KEYDOWN && !e.key.repeat) {
                if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) return 0;
                if (on_title) {
                    on_title = false;
                    picture.board();
                } else {
                    picture.key();
                }
                changed = true;
            }
        } while (SDL_PollEvent(&e));
        if (changed) window.present(picture);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--reference") == 0) return write_references(argv[2]);
    if (argc != 1) {
        std::fprintf(stderr, "usage: tavik-bare-window [--reference DIR]\n");
        return 2;
    }
    return run();
}
