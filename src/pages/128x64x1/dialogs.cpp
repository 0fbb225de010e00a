/* Where the common dialogs sit on this 128 x 64 screen: one box for each
   kind of dialog. */
#include <array>

#include "pages/common/_dialogs.h"

namespace {

constexpr std::array<guiBox, DIALOG_KINDS> BOXES = {{
    {0, 0, 0, 0},      /* none */
    {2, 5, 124, 54},   /* safety */
    {2, 2, 124, 60},   /* binding */
    {5, 5, 118, 54},   /* warnings */
    {2, 2, 124, 60},   /* permanent-timer reset */
    {2, 2, 124, 60},   /* standard-mixer reset */
}};
static_assert(BOXES[DIALOG_WARNING].x + BOXES[DIALOG_WARNING].width <= 128, "dialogs fit the screen");

} // namespace

guiBox PAGE_DialogBox(enum DialogKind kind)
{
    return kind < DIALOG_KINDS ? BOXES[kind] : BOXES[DIALOG_NONE];
}
