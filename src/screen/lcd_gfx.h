/* Shapes, run-length pictures and BMP images drawn straight onto the LCD
   through the pixel layer's window and cursor. */
#ifndef VELMORA_SCREEN_LCD_GFX_H
#define VELMORA_SCREEN_LCD_GFX_H

#include "common.h"

/* A named picture inside an image file; pictures of equal size may be
   stacked vertically, picture n starting at y_off + n * height. */
struct ImageMap {
    const char *file;
    u8 width;
    u8 height;
    u16 x_off;
    u16 y_off;
};

enum ImageNames {
    DRAW_BTN32_15 = 0,
    FILE_BTN96_24,
    FILE_BTN48_24,
    FILE_BTN96_16,
    FILE_BTN64_16,
    FILE_BTN48_16,
    FILE_BTN32_16,
    FILE_SPIN192,
    FILE_SPIN96,
    FILE_SPIN64,
    FILE_SPIN32,
    FILE_SPINPRESS96,
    FILE_SPINPRESS64,
    FILE_SPINPRESS32,
    FILE_ARROW_16_UP,
    FILE_ARROW_16_DOWN,
    FILE_ARROW_16_RIGHT,
    FILE_ARROW_16_LEFT,
    IMAGE_COUNT,
};
static_assert(FILE_ARROW_16_LEFT == 17 && IMAGE_COUNT == 18, "image numbering");

extern const ImageMap image_map[IMAGE_COUNT];

/* The built-in USB picture in run-length form (screen-size data). */
extern const u8 usb_logo[];

void LCD_DrawFastHLine(u16 x, u16 y, u16 w, u16 color);
void LCD_DrawFastVLine(s16 x, s16 y, s16 h, u16 color);
void LCD_DrawDashedHLine(s16 x, s16 y, s16 w, s16 space, u16 color);
void LCD_DrawDashedVLine(s16 x, s16 y, s16 h, s16 space, u16 color);
void LCD_DrawLine(u16 x0, u16 y0, u16 x1, u16 y1, u16 color);
void LCD_DrawRect(u16 x, u16 y, u16 w, u16 h, u16 color);
void LCD_FillRect(u16 x, u16 y, u16 w, u16 h, u16 color);
void LCD_DrawRoundRect(u16 x, u16 y, u16 w, u16 h, u16 r, u16 color);
void LCD_FillRoundRect(u16 x, u16 y, u16 w, u16 h, u16 r, u16 color);
void LCD_DrawCircle(u16 x0, u16 y0, u16 r, u16 color);
void LCD_FillCircle(u16 x0, u16 y0, u16 r, u16 color);
void LCD_DrawTriangle(u16 x0, u16 y0, u16 x1, u16 y1, u16 x2, u16 y2, u16 color);
void LCD_FillTriangle(u16 x0, u16 y0, u16 x1, u16 y1, u16 x2, u16 y2, u16 color);
void LCD_DrawRLE(const u8 *data, int len, u32 color);
void LCD_DrawUSBLogo(int lcd_width, int lcd_height);

/* BMP images (lcd_bmp.cpp) */
void LCD_DrawWindowedImageFromFile(u16 x, u16 y, const char *file, s16 w, s16 h, u16 x_off, u16 y_off);
void LCD_DrawImageFromFile(u16 x, u16 y, const char *file);
u8 LCD_ImageDimensions(const char *file, u16 *w, u16 *h);
u8 LCD_ImageIsTransparent(const char *file);

#endif
