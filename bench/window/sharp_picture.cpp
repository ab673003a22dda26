#include "sharp_picture.h"

#include "platform/presenter.h"
#include "screen/picture.h"

namespace tavik::bench {

std::vector<uint32_t> as_window_shows(const std::vector<uint32_t>& rgb, int width, int height,
                                      int window_width, int window_height) {
    std::vector<uint8_t> indices(rgb.size());
    for (size_t i = 0; i < rgb.size(); ++i) {
        int found = -1;
        for (int c = 0; c < 16 && found < 0; ++c)
            if ((target_colour(c) & 0xFFFFFFu) == rgb[i]) found = c;
        if (found < 0) return {};
        indices[i] = uint8_t(found);
    }
    std::vector<uint32_t> window(size_t(window_width) * size_t(window_height));
    Presenter presenter{ScaleMode::sharp};
    presenter.present({indices.data(), width, height}, {}, true,
                      {window.data(), window_width, window_width, window_height});
    for (uint32_t& pixel : window) pixel &= 0xFFFFFFu;
    return window;
}

}  // namespace tavik::bench
