/* How many points each curve type uses: what the model file writes for a
   mixer's curve, and what the evaluation and the curve editors walk. */
#ifndef VELMORA_CONFIG_CURVE_POINTS_H
#define VELMORA_CONFIG_CURVE_POINTS_H

#include "common.h"
#include "config/curve_types.h"

/* The points of an N-point type (CURVE_3POINT to CURVE_13POINT): 2 x type - 15. */
constexpr int CURVE_NPointCount(u32 type)
{
    return static_cast<int>(2 * type) - 15;
}

/* 0 for types 0-1, 1 for types 2-6, 2 for types 7-8, the N of the
   N-point types; the smoothing bit does not count. */
u8 CURVE_NumPoints(struct Curve *curve);

#endif
