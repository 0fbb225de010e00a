// Window pixels as binary PPM: one XGetImage, each pixel split by the
// visual's colour masks into 8-bit red, green and blue.
#include "ppm_grab.h"

#include <X11/Xutil.h>

std::string grab_ppm(Display *display, Window window, int width, int height)
{
    XImage *image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image)
        return {};
    std::string ppm = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            const unsigned long p = XGetPixel(image, x, y);
            for (unsigned long mask : {image->red_mask, image->green_mask, image->blue_mask}) {
                int shift = 0;
                while (mask && !(mask & 1)) {
                    mask >>= 1;
                    shift++;
                }
                ppm.push_back(static_cast<char>(((p >> shift) & mask) * 255 / (mask ? mask : 1)));
            }
        }
    XDestroyImage(image);
    return ppm;
}
