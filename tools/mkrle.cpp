/* mkrle: turns an ASCII-art picture into the C++ source of a built-in
   run-length picture. Usage: mkrle INPUT.txt NAME OUTPUT.cpp */
#include <cstdio>
#include <iostream>

#include "asciiart.h"
#include "tool_io.h"

// The picture is loaded, packed into a byte vector by ART_ToRle and printed as a C++ array that
// takes its name from the second argument. The whole source is built in one string first, so the
// output is written in a single call.
int main(int argc, char **argv)
{
    if (argc != 4) {
        std::cerr << "usage: mkrle INPUT.txt NAME OUTPUT.cpp\n";
        return 2;
    }
    AsciiArt art;
    if (!ART_Load("mkrle", argv[1], art))
        return 1;
    const std::vector<uint8_t> rle = ART_ToRle(art);
    std::string src = "/* The built-in " + std::to_string(art.width) + " x " + std::to_string(art.height)
                      + " picture " + argv[2] + ", made by tools/mkrle from its ASCII art:\n"
                      + "   width, height and run count big-endian, then one byte per run. */\n"
                      + "#include \"screen/lcd_gfx.h\"\n\nconst u8 " + argv[2] + "[] = {";
    char hex[8];
    for (size_t i = 0; i < rle.size(); i++) {
        // Twelve bytes go on a line: indexes 0, 12, 24 and so on start a new one.
        src += i % 12 ? " " : "\n    ";
        snprintf(hex, sizeof hex, "0x%02x,", rle[i]);
        src += hex;
    }
    // The written source checks its own array size, so a byte lost or added by a later edit stops
    // the build.
    src += "\n};\nstatic_assert(sizeof " + std::string(argv[2]) + " == " + std::to_string(rle.size())
           + ", \"header and runs\");\n";
    return TOOL_WriteFile(argv[3], src) ? 0 : 1;
}
