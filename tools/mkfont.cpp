/* mkfont: converts a BDF bitmap font into a .fon file.
   Usage: mkfont [--space N] [--range FIRST-LAST]... INPUT.bdf OUTPUT.fon */
#include <cstdio>
#include <cstring>
#include <iostream>

#include "fontconv.h"
#include "tool_io.h"

// Name and value pairs are read off the front of the command line, and exactly two arguments must
// then remain. The font is read, converted in memory and only then written, so a failed conversion
// ends the run before the output is touched. Bad arguments exit with 2, a failed read, conversion
// or write with 1.
int main(int argc, char **argv)
{
    FontOptions options;
    bool ranges_given = false;
    int i = 1;
    for (; i + 1 < argc && strncmp(argv[i], "--", 2) == 0; i += 2) {
        if (strcmp(argv[i], "--space") == 0) {
            options.space_width = atoi(argv[i + 1]);
        } else if (strcmp(argv[i], "--range") == 0) {
            int first, last;
            if (sscanf(argv[i + 1], "%d-%d", &first, &last) != 2) {
                std::cerr << "mkfont: bad range " << argv[i + 1] << "\n";
                return 2;
            }
            // The first --range drops the ranges that FontOptions starts with. Later ones only
            // append, so giving two keeps both in that order.
            if (!ranges_given)
                options.ranges.clear();
            ranges_given = true;
            options.ranges.emplace_back(first, last);
        } else {
            break;
        }
    }
    if (argc - i != 2) {
        std::cerr << "usage: mkfont [--space N] [--range FIRST-LAST]... INPUT.bdf OUTPUT.fon\n";
        return 2;
    }
    std::string bdf, error;
    std::vector<uint8_t> fon;
    if (!TOOL_ReadFile(argv[i], bdf))
        return 1;
    if (!FONTCONV_Convert(bdf, options, fon, error)) {
        std::cerr << "mkfont: " << argv[i] << ": " << error << "\n";
        return 1;
    }
    return TOOL_WriteFile(argv[i + 1], fon) ? 0 : 1;
}
