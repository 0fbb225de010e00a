/* The curve record a mixer passes its source through: the curve types,
   the smoothing bit and the points. */
#ifndef VELMORA_CONFIG_CURVE_TYPES_H
#define VELMORA_CONFIG_CURVE_TYPES_H

#include "common.h"

enum CurveType : u32 {
    CURVE_NONE = 0,
    CURVE_FIXED,
    CURVE_MIN_MAX,
    CURVE_ZERO_MAX,
    CURVE_GT_ZERO,
    CURVE_LT_ZERO,
    CURVE_ABSVAL,
    CURVE_EXPO,
    CURVE_DEADBAND,
    CURVE_3POINT,
    CURVE_5POINT,
    CURVE_7POINT,
    CURVE_9POINT,
    CURVE_11POINT,
    CURVE_13POINT,
    CURVE_LAST,
};
static_assert(CURVE_DEADBAND == 8 && CURVE_13POINT == 14, "curve type numbering");

/* Bits of Curve.type: the type itself, and the smoothing of the N-point types. */
constexpr u32 CURVE_TYPE_MASK = 0x7F;
constexpr u32 CURVE_SMOOTH = 0x80;

constexpr int MAX_POINTS = 13;

struct Curve {
    enum CurveType type;
    s8 points[MAX_POINTS];
};
static_assert(sizeof(Curve) == 20, "Curve record");

#endif
