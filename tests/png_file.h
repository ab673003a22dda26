#pragma once
// A PNG file read back with libpng, one byte a pixel whatever its bit depth,
// as any reader of the replay driver's shots sees it.

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "screen/picture.h"

namespace tavik::testing {

struct PngPicture {
    bool ok = false;
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour_type = 0;
    std::vector<Rgb> palette;
    std::vector<std::vector<uint8_t>> rows;  // one byte a pixel
    uint8_t at(int x, int y) const { return rows[size_t(y)][size_t(x)]; }
};

namespace png_file_detail {

// libpng jumps back on failure; the file is opened and closed outside the jump.
inline bool read_from(FILE* file, PngPicture& pic) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    pic.width = png_get_image_width(png, info);
    pic.height = png_get_image_height(png, info);
    pic.depth = png_get_bit_depth(png, info);  // as written in the file
    pic.colour_type = png_get_color_type(png, info);
    png_colorp palette = nullptr;
    int entries = 0;
    if (png_get_PLTE(png, info, &palette, &entries))
        for (int i = 0; i < entries; ++i)
            pic.palette.push_back(Rgb{palette[i].red, palette[i].green, palette[i].blue});
    png_set_packing(png);
    png_read_update_info(png, info);
    const size_t bytes = png_get_rowbytes(png, info);
    pic.rows.assign(pic.height, std::vector<uint8_t>(bytes));
    for (auto& row : pic.rows) png_read_row(png, row.data(), nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace png_file_detail

// The picture, or one whose `ok` is false when the file cannot be read.
inline PngPicture read_png(const std::string& path) {
    PngPicture pic;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return pic;
    pic.ok = png_file_detail::read_from(file, pic);
    std::fclose(file);
    return pic;
}

}  // namespace tavik::testing
