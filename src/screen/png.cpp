#include "screen/png.h"

#include <png.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "screen/picture.h"

namespace tavik {

namespace {

// Two pixels to a byte, the left one in the high nibble.
void pack_row(const uint8_t* row, int width, png_byte* out) {
    int x = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Eight pixels (the lowest byte leftmost) become four bytes at once.
        for (; x + 8 <= width; x += 8, out += 4) {
            uint64_t w;
            std::memcpy(&w, row + x, 8);
            w &= 0x0F0F0F0F0F0F0F0Fu;
            // Each 16-bit lane: left pixel << 4 | right pixel, in its low byte.
            uint64_t lanes = ((w & 0x00FF00FF00FF00FFu) << 4) | ((w >> 8) & 0x00FF00FF00FF00FFu);
            lanes = (lanes | (lanes >> 8)) & 0x0000FFFF0000FFFFu;
            lanes = (lanes | (lanes >> 16)) & 0xFFFFFFFFu;
            const auto four = uint32_t(lanes);
            std::memcpy(out, &four, 4);
        }
    }
    for (; x < width; x += 2, ++out)
        *out = png_byte((row[x] & 0x0F) << 4 | (x + 1 < width ? row[x + 1] & 0x0F : 0));
}

// libpng reports failures by longjmp; this keeps the jump away from any
// object with a destructor (the caller owns the row buffer).
bool write_indexed(FILE* file, const uint8_t* pixels, int width, int height, png_byte* packed) {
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
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 4, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The screens are long runs of a few colours: row filters gain nothing on
    // them, and a fast deflate level finds the runs anyway (the board takes a
    // fifth of the default level's work for a file a tenth larger).
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 2);
    png_color palette[16];
    for (size_t i = 0; i < vga_palette.size(); ++i)
        palette[i] = png_color{vga_palette[i].r, vga_palette[i].g, vga_palette[i].b};
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        pack_row(pixels + size_t(y) * size_t(width), width, packed);
        png_write_row(png, packed);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool write_png(const Screen& screen, const std::string& path) {
    std::vector<uint8_t> scratch;
    const IndexedPicture picture = picture_of(screen, scratch);
    std::vector<png_byte> packed(size_t(picture.width + 1) / 2);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = write_indexed(file, picture.pixels, picture.width, picture.height, packed.data());
    ok = (std::fclose(file) == 0) && ok;
    if (!ok) std::remove(path.c_str());
    return ok;
}

}  // namespace tavik
