/* Test helper on PNG files: a file read back with libpng's simplified
   reader into 8-bit RGB pixels, with the format the file declared. */
#ifndef VELMORA_PNG_FILE_H
#define VELMORA_PNG_FILE_H

#include <png.h>

#include <string>
#include <vector>

#include "common.h"

struct PngFile {
    bool ok = false;
    png_uint_32 width = 0, height = 0, format = 0;  /* as the file declares them */
    std::vector<u8> pixels;                          /* RGB, row after row */
};

inline PngFile read_png(const std::string &path)
{
    PngFile out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return out;
    out.width = image.width;
    out.height = image.height;
    out.format = image.format;
    image.format = PNG_FORMAT_RGB;
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    out.ok = png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr) != 0;
    return out;
}

#endif
