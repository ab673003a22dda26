// The bare SDL2 program the window benchmark measures the game against: the
// plainest way to show a 640 x 480, 16-colour picture in a window of the
// whole multiple the game takes (1280 x 960 on a 1920 x 1080 display) with
// SDL's default renderer and a streaming texture. Every change converts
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
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "plain_picture.h"

namespace {

using namespace plain;

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::vector<uint32_t> argb = std::vector<uint32_t>(size_t(width) * height);

    bool open() {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
        SDL_Rect usable{0, 0, 1920, 1080};
        SDL_GetDisplayUsableBounds(0, &usable);
        const int scale = window_scale(usable.w, usable.h);
        window = SDL_CreateWindow("tavik-bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width * scale, height * scale,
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
