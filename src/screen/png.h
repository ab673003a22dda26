#pragma once
// PNG files of the screen in either mode.

#include <string>

#include "screen/screen.h"

namespace tavik {

// Writes the screen as a 4-bit indexed PNG with the 16-entry palette:
// 640 x 480 in graphics mode, the rendered text screen (640 x 400) in text
// mode. Returns false, leaving no file behind, when it cannot be written.
bool write_png(const Screen& screen, const std::string& path);

}  // namespace tavik
