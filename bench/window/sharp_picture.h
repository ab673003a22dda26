#pragma once
// A screen picture as the game's window shows it: scaled sharply into the
// largest 4:3 frame that fits, black around it, by the window's own
// presenter. Kept apart from the probe, whose X11 headers define names the
// game's headers use.

#include <cstdint>
#include <vector>

namespace tavik::bench {

// `rgb` holds width x height pixels as 0xRRGGBB, each one of the 16 palette
// colours. Returns the window's pixels (0xRRGGBB), or nothing when the
// picture has a colour outside the palette.
std::vector<uint32_t> as_window_shows(const std::vector<uint32_t>& rgb, int width, int height,
                                      int window_width, int window_height);

}  // namespace tavik::bench
