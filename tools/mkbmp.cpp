/* mkbmp: turns an ASCII-art picture into a 16-bit 5-6-5 BMP image.
   Usage: mkbmp INPUT.txt OUTPUT.bmp */
#include <iostream>

#include "asciiart.h"
#include "tool_io.h"

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: mkbmp INPUT.txt OUTPUT.bmp\n";
        return 2;
    }
    AsciiArt art;
    if (!ART_Load("mkbmp", argv[1], art))
        return 1;
    return TOOL_WriteFile(argv[2], ART_ToBmp(art)) ? 0 : 1;
}
