/* mkicon: the desktop icon, a PNG of the leftmost figure of a BMP picture
   (the handset on the splash picture). Usage: mkicon INPUT.bmp SIZE OUTPUT.png */
#include <png.h>

#include <cstdlib>
#include <iostream>

#include "icon.h"
#include "tool_io.h"

int main(int argc, char **argv)
{
    const int size = argc == 4 ? atoi(argv[2]) : 0;
    if (size < 16 || size > 1024) {
        std::cerr << "usage: mkicon INPUT.bmp SIZE OUTPUT.png (SIZE 16 to 1024)\n";
        return 2;
    }
    std::string bmp, error;
    AsciiArt art;
    if (!TOOL_ReadFile(argv[1], bmp))
        return 1;
    if (!ICON_ReadBmp(bmp, art, error)) {
        std::cerr << argv[1] << ": " << error << "\n";
        return 1;
    }
    const std::vector<uint8_t> rgba = ICON_Make(ICON_LeftFigure(art), size);
    if (rgba.empty()) {
        std::cerr << argv[1] << ": no figure that fits " << size << " pixels\n";
        return 1;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = size;
    image.height = size;
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, argv[3], 0, rgba.data(), 0, nullptr)) {
        std::cerr << argv[3] << ": cannot be written (" << image.message << ")\n";
        return 1;
    }
    return 0;
}
