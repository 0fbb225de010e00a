/* How many points each curve type uses: what the model file writes for a
   mixer's curve, and what the evaluation and the curve editors walk. */
#include "config/curve_points.h"

/* Types beyond the last known one use no points (their count would run
   past the 13 points of the record). */
u8 CURVE_NumPoints(struct Curve *curve)
{
    const u32 type = curve->type & CURVE_TYPE_MASK;
    if (type <= CURVE_FIXED)
        return 0;
    if (type <= CURVE_ABSVAL)
        return 1;
    if (type <= CURVE_DEADBAND)
        return 2;
    if (type < CURVE_LAST)
        return static_cast<u8>(CURVE_NPointCount(type));
    return 0;
}
