/* One-bit pictures drawn as text ('#' ink, '.' background, lines starting
   with ';' are notes) and the two image forms made from them. */
#ifndef VELMORA_TOOLS_ASCIIART_H
#define VELMORA_TOOLS_ASCIIART_H

#include <cstdint>
#include <string>
#include <vector>

struct AsciiArt {
    int width = 0, height = 0;
    std::vector<bool> ink;  /* row by row from the top */
    bool at(int x, int y) const { return ink[y * width + x]; }
};

bool ART_Parse(const std::string &text, AsciiArt &art, std::string &error);
/* Reads and parses the file at path; on failure says why, naming the tool. */
bool ART_Load(const char *tool, const char *path, AsciiArt &art);
/* A 16-bit BMP with 5-6-5 bit fields: ink black, background white. */
std::vector<uint8_t> ART_ToBmp(const AsciiArt &art);
/* Run bytes (bit 7 lit, bits 0-6 length) after a six-byte header of
   width, height and data length, all big-endian. */
std::vector<uint8_t> ART_ToRle(const AsciiArt &art);

#endif
