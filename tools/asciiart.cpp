/* One-bit pictures drawn as text, turned into 16-bit BMP files and into the
   run-length pictures built into the firmware. */
#include "asciiart.h"

#include "tool_io.h"

#include <sstream>

namespace {

// Appends the low bytes of v, lowest first, as BMP fields are stored: 0x07E0 in 2 bytes becomes E0
// 07. The shifts work on the value, so the host's byte order does not matter.
void put_le(std::vector<uint8_t> &out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; i++)
        out.push_back((v >> (8 * i)) & 0xff);
}

} // namespace

bool ART_Parse(const std::string &text, AsciiArt &art, std::string &error)
{
    std::istringstream in(text);
    std::string line;
    // Rows are only appended to ink, so a reused art would otherwise keep its old picture. After a
    // failure art holds what was read so far.
    art = AsciiArt();
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';')
            continue;
        // The first picture row sets the width for the rest. height counts picture rows alone, so
        // the row numbers in the messages leave out notes and blank lines.
        if (art.height == 0)
            art.width = static_cast<int>(line.size());
        if (static_cast<int>(line.size()) != art.width) {
            error = "row " + std::to_string(art.height + 1) + " is " + std::to_string(line.size())
                    + " wide, not " + std::to_string(art.width);
            return false;
        }
        for (char c : line) {
            if (c != '#' && c != '.') {
                error = std::string("unexpected character '") + c + "' in row " + std::to_string(art.height + 1);
                return false;
            }
            art.ink.push_back(c == '#');
        }
        art.height++;
    }
    if (art.height == 0 || art.width == 0) {
        error = "empty picture";
        return false;
    }
    return true;
}

std::vector<uint8_t> ART_ToBmp(const AsciiArt &art)
{
    constexpr uint32_t pixel_offset = 14 + 40 + 12;
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 10 bytes, and (10 + 3) & ~3
    // gives a stride of 12.
    const uint32_t stride = (2 * art.width + 3) & ~3u;
    const uint32_t image_size = stride * art.height;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put_le(out, pixel_offset + image_size, 4);
    put_le(out, 0, 4);
    put_le(out, pixel_offset, 4);
    put_le(out, 40, 4);           /* info header size */
    put_le(out, art.width, 4);
    put_le(out, art.height, 4);   /* positive: rows bottom-up */
    put_le(out, 1, 2);            /* planes */
    put_le(out, 16, 2);           /* bits per pixel */
    put_le(out, 3, 4);            /* bit fields */
    put_le(out, image_size, 4);
    put_le(out, 2835, 4);         /* 72 dpi */
    put_le(out, 2835, 4);
    put_le(out, 0, 4);
    put_le(out, 0, 4);
    put_le(out, 0xF800, 4);
    put_le(out, 0x07E0, 4);
    put_le(out, 0x001F, 4);
    for (int y = art.height - 1; y >= 0; y--) {
        for (int x = 0; x < art.width; x++)
            put_le(out, art.at(x, y) ? 0x0000 : 0xFFFF, 2);
        for (uint32_t pad = 2 * art.width; pad < stride; pad++)
            out.push_back(0);
    }
    return out;
}

// ink is taken as one sequence, so a run may carry on from one row into the next. The six header
// bytes are reserved first and filled in last, when the number of run bytes is known.
std::vector<uint8_t> ART_ToRle(const AsciiArt &art)
{
    std::vector<uint8_t> out(6, 0);
    size_t i = 0;
    while (i < art.ink.size()) {
        const bool on = art.ink[i];
        int len = 0;
        // Seven bits hold the length, so a longer run is split into several of the same colour:
        // 300 lit pixels give 127, 127 and 46, written as FF FF AE.
        while (i < art.ink.size() && art.ink[i] == on && len < 127) {
            len++;
            i++;
        }
        out.push_back((on ? 0x80 : 0) | len);
    }
    const size_t runs = out.size() - 6;
    const size_t header[3] = {static_cast<size_t>(art.width), static_cast<size_t>(art.height), runs};
    for (int k = 0; k < 3; k++) {
        out[2 * k] = (header[k] >> 8) & 0xff;
        out[2 * k + 1] = header[k] & 0xff;
    }
    return out;
}

bool ART_Load(const char *tool, const char *path, AsciiArt &art)
{
    std::string text, error;
    if (!TOOL_ReadFile(path, text))
        return false;
    if (!ART_Parse(text, art, error)) {
        std::cerr << tool << ": " << path << ": " << error << "\n";
        return false;
    }
    return true;
}
