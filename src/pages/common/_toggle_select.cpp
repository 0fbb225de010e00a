/* The toggle-icon strips: how many icons each strip file holds (counted
   once per run) and where an icon number's picture sits. */
#include "pages/common/_toggle_select.h"

#include <array>

namespace {

// Maps icon numbers to pictures cut from four strip files. TGLICO_GetImage and TGLICO_NextIcon
// both rely on TGLICO_Count, which reads a strip's dimensions on first use.
constexpr std::array<const char *, TGLICO_FILES> strip_files = {
    "media/toggle0.bmp", "media/toggle1.bmp", "media/toggle2.bmp", "media/toggle3.bmp",
};

// -1 marks a strip not yet counted; a missing one is stored as 0 and not looked up again.
std::array<s8, TGLICO_FILES> icon_count = {-1, -1, -1, -1};

} // namespace

int TGLICO_Count(int file)
{
    if (file < 0 || file >= TGLICO_FILES)
        return 0;
    if (icon_count[file] < 0) {
        u16 w = 0, h = 0;
        int n = LCD_ImageDimensions(strip_files[file], &w, &h) ? w / TGLICO_WIDTH : 0;
        icon_count[file] = static_cast<s8>(n > TGLICO_PER_FILE ? TGLICO_PER_FILE : n);
    }
    return icon_count[file];
}

ImageMap TGLICO_GetImage(int idx)
{
    int file = (idx >> 6) & 0x03;
    int index = idx & 0x3f;
    if (index >= TGLICO_Count(file)) {
        file = 0;
        index = 0;
    }
    // Icon 70 is file 1, index 6, so its picture starts at x 48.
    return ImageMap{strip_files[file], TGLICO_WIDTH, TGLICO_HEIGHT, static_cast<u16>(TGLICO_WIDTH * index), 0};
}

int TGLICO_NextIcon(int idx)
{
    // After icon 63 the index is 64, past any strip, so the search goes on at index 0 of the next
    // file, skipping empty strips.
    int file = idx < 0 ? 0 : (idx >> 6) & 0x03;
    int index = idx < 0 ? 0 : (idx & 0x3f) + 1;
    for (; file < TGLICO_FILES; file++, index = 0)
        if (index < TGLICO_Count(file))
            return TGLICO_Number(file, index);
    return -1;
}
