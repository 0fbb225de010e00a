/* The LCD picture at a bigger zoom of the window: nearest-neighbour
   copies of its pixels and rows. */
#include "target/common/emu/window/picture_zoom.h"

#include <cstring>

void EMU_ZoomPicture(const u8 *src, int src_stride, int left, int top, int width, int height, int zoom, u8 *dst,
                     int dst_stride)
{
    for (int row = 0; row < height; row++) {
        const u8 *from = src + (top + row) * src_stride + left * 3;
        u8 *to = dst + row * zoom * dst_stride;
        for (int col = 0; col < width; col++)
            for (int k = 0; k < zoom; k++)
                memcpy(to + (col * zoom + k) * 3, from + col * 3, 3);
        for (int k = 1; k < zoom; k++)
            memcpy(to + k * dst_stride, to, static_cast<size_t>(width * zoom * 3));
    }
}
