#include "screen/png.h"

#include <png.h>

#include <cstdio>

#include "screen/picture.h"

namespace tavik {

namespace {

// libpng reports failures by longjmp; this keeps the jump away from any
// object with a destructor.
bool write_indexed(FILE* file, const uint8_t* pixels, int width, int height) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (size_t i = 0; i < vga_palette.size(); ++i)
        palette[i] = png_color{vga_palette[i].r, vga_palette[i].g, vga_palette[i].b};
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(pixels + size_t(y) * size_t(width)));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool write_png(const Screen& screen, const std::string& path) {
    std::vector<uint8_t> scratch;
    const IndexedPicture picture = picture_of(screen, scratch);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = write_indexed(file, picture.pixels, picture.width, picture.height);
    ok = (std::fclose(file) == 0) && ok;
    if (!ok) std::remove(path.c_str());
    return ok;
}

}  // namespace tavik
