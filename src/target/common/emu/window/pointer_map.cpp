/* Pointer positions in a stick gimbal or a knob slider as input values,
   and input values as the pixel of the travel that shows them. */
#include "target/common/emu/window/pointer_map.h"

#include <algorithm>

#include "target/common/emu/outside/control_decimal.h"

namespace {
constexpr s64 FULL = 10000;
constexpr s64 PERCENT = 100;
} // namespace

s16 EMU_PointerValue(int offset, int length, int upward)
{
    if (length < 2)
        return 0;
    const s64 last = length - 1;
    const s64 at = std::clamp<s64>(offset, 0, last);
    s64 percent = CONTROL_RoundDiv(at * 2 * PERCENT, last) - PERCENT;
    if (upward)
        percent = -percent;
    return static_cast<s16>(percent * PERCENT);
}

int EMU_ValueOffset(s16 value, int length, int upward)
{
    if (length < 2)
        return 0;
    const s64 last = length - 1;
    s64 from_start = std::clamp<s64>(value, -FULL, FULL) + FULL;
    if (upward)
        from_start = 2 * FULL - from_start;
    return static_cast<int>(CONTROL_RoundDiv(from_start * last, 2 * FULL));
}
