#include "screen/png/png.h"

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

// What a file holds and where its rows come from. The rows are made into
// one buffer, the caller's, so that nothing with a destructor lives where
// libpng's longjmp can cross it.
struct Layout {
    int width, height;
    int bit_depth, colour_type;
    const png_color* palette;  // null for an image without one
    int palette_size;
    void (*make_row)(const void* source, int width, int y, png_byte* out);
    const void* source;
};

// libpng would say its errors and warnings on standard error itself; a
// failed write is the caller's to report, in its own words.
[[noreturn]] void on_error(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void on_warning(png_structp, png_const_charp) {}

bool write_rows(FILE* file, const Layout& layout, png_byte* row) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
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
    png_set_IHDR(png, info, png_uint_32(layout.width), png_uint_32(layout.height), layout.bit_depth,
                 layout.colour_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The pictures are long runs of a few colours: row filters gain nothing
    // on them, and a fast deflate level finds the runs anyway (the board
    // takes a fifth of the default level's work for a file a tenth larger).
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 2);
    if (layout.palette) png_set_PLTE(png, info, layout.palette, layout.palette_size);
    png_write_info(png, info);
    for (int y = 0; y < layout.height; ++y) {
        layout.make_row(layout.source, layout.width, y, row);
        png_write_row(png, row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool write_open(FILE* file, const Layout& layout, size_t row_bytes) {
    std::vector<png_byte> row(row_bytes);
    return write_rows(file, layout, row.data());
}

// Writes the file whole or leaves none behind.
template <typename Write>
bool write_file(const std::string& path, Write write) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = write(file);
    ok = (std::fclose(file) == 0) && ok;
    if (!ok) std::remove(path.c_str());
    return ok;
}

bool write_picture(const IndexedPicture& picture, FILE* file) {
    png_color palette[16];
    for (size_t i = 0; i < vga_palette.size(); ++i)
        palette[i] = png_color{vga_palette[i].r, vga_palette[i].g, vga_palette[i].b};
    const Layout layout{
        picture.width,
        picture.height,
        4,
        PNG_COLOR_TYPE_PALETTE,
        palette,
        16,
        [](const void* source, int width, int y, png_byte* out) {
            pack_row(static_cast<const uint8_t*>(source) + size_t(y) * size_t(width), width, out);
        },
        picture.pixels};
    return write_open(file, layout, size_t(picture.width + 1) / 2);
}

}  // namespace

bool write_png(const Screen& screen, const std::string& path) {
    return write_file(path, [&](FILE* file) { return write_png(screen, file); });
}

bool write_png(const Screen& screen, std::FILE* file) {
    std::vector<uint8_t> scratch;
    return write_picture(picture_of(screen, scratch), file);
}

bool write_png(const IndexedPicture& picture, const std::string& path) {
    return write_file(path, [&](FILE* file) { return write_picture(picture, file); });
}

bool write_rgba_png(const std::string& path, const uint8_t* rgba, int width, int height) {
    const Layout layout{
        width,
        height,
        8,
        PNG_COLOR_TYPE_RGBA,
        nullptr,
        0,
        [](const void* source, int w, int y, png_byte* out) {
            std::memcpy(out, static_cast<const uint8_t*>(source) + size_t(y) * size_t(w) * 4,
                        size_t(w) * 4);
        },
        rgba};
    return write_file(path,
                      [&](FILE* file) { return write_open(file, layout, size_t(width) * 4); });
}

}  // namespace tavik
