/* The LCD picture at a bigger zoom of the window: every picture pixel
   made a square of zoom x zoom pixels (nearest neighbour, crisp). */
#ifndef VELMORA_EMU_PICTURE_ZOOM_H
#define VELMORA_EMU_PICTURE_ZOOM_H

#include "common.h"

/* Copies the area (left, top, width, height) of the RGB picture src (a row
   every src_stride bytes), each pixel zoom times wider and higher, to dst
   (a row every dst_stride bytes; its first byte is the area's top left). */
void EMU_ZoomPicture(const u8 *src, int src_stride, int left, int top, int width, int height, int zoom, u8 *dst,
                     int dst_stride);

#endif
