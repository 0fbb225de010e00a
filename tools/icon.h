/* The desktop icon made from the handset's own pictures: a 16-bit BMP read
   back as one-bit art, its leftmost figure, and that figure as an icon. */
#ifndef VELMORA_TOOLS_ICON_H
#define VELMORA_TOOLS_ICON_H

#include <cstdint>
#include <string>
#include <vector>

#include "asciiart.h"

/* A 16-bit 5-6-5 BMP (as ART_ToBmp writes them, rows either way up): ink
   wherever a pixel is not white. False with the reason in error. */
bool ICON_ReadBmp(const std::string &bmp, AsciiArt &art, std::string &error);
/* The first figure from the left: the columns from the first one with ink
   up to the next blank one, the rows from the first to the last with ink
   in them. An empty picture gives an empty one. */
AsciiArt ICON_LeftFigure(const AsciiArt &art);
/* A size x size RGBA picture, rows from the top: the figure magnified by
   the largest whole factor that leaves a margin of a sixteenth of the size,
   centred; ink black, what the outline encloses the grey of an unlit LCD
   pixel, the rest transparent. Empty when the figure does not fit. */
std::vector<uint8_t> ICON_Make(const AsciiArt &figure, int size);

#endif
