/* Bitmap fonts kept in files (named in the font registry) and the drawing
   and measuring of UTF-8 text through the pixel layer. */
#ifndef VELMORA_SCREEN_LCD_STRING_H
#define VELMORA_SCREEN_LCD_STRING_H

#include "common.h"
#include "config/font_names.h"

constexpr int MAX_FONT_RANGES = 20;
constexpr int FONT_GLYPH_BYTES = 80;
/* A font file of up to this many bytes is held whole in memory while it is
   current; of a larger one only its first this many bytes are. */
constexpr int FONT_FILE_BYTES = 4096;

u8 LCD_SetFont(unsigned idx);
u8 LCD_GetFont(void);
void LCD_SetFontColor(u16 color);
void LCD_SetXY(unsigned x, unsigned y);
void LCD_PrintStringXY(unsigned x, unsigned y, const char *str);
void LCD_PrintString(const char *str);
void LCD_PrintChar(u32 c);
void LCD_PrintCharXY(unsigned x, unsigned y, u32 c);
/* Text drawn after LCD_SetTextClip lights only the pixels of the w x h
   window at (x, y); the cursor moves as without it. LCD_ClearTextClip
   lets text reach every pixel again. */
void LCD_SetTextClip(unsigned x, unsigned y, unsigned w, unsigned h);
void LCD_ClearTextClip(void);
void LCD_GetCharDimensions(u32 c, u16 *width, u16 *height);
void LCD_GetStringDimensions(const u8 *str, u16 *width, u16 *height);

#endif
