#pragma once
// PNG files: the screen in either mode, and the icon's pictures.

#include <cstdint>
#include <cstdio>
#include <string>

#include "screen/picture.h"
#include "screen/screen.h"

namespace tavik {

// Writes the screen as a 4-bit indexed PNG with the 16-entry palette:
// 640 x 480 in graphics mode, the rendered text screen (640 x 400) in text
// mode. Returns false, leaving no file behind, when it cannot be written.
bool write_png(const Screen& screen, const std::string& path);
// The same for a picture of palette indices of any size.
bool write_png(const IndexedPicture& picture, const std::string& path);
// The same into a file the caller opened for writing and closes (one that a
// name of its own system's form opened); false when it was not all written.
bool write_png(const Screen& screen, std::FILE* file);

// Writes `width` x `height` pixels of red, green, blue and alpha bytes, row
// by row, as an 8-bit RGBA PNG (the icon); the same promise.
bool write_rgba_png(const std::string& path, const uint8_t* rgba, int width, int height);

}  // namespace tavik
