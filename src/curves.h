/* Curves: the evaluation of every curve type of the curve record in
   integer arithmetic, and the names of the types. */
#ifndef VELMORA_CURVES_H
#define VELMORA_CURVES_H

#include "common.h"
#include "config/curve_points.h"
#include "config/curve_types.h"

s16 CURVE_Evaluate(s16 xval, const struct Curve *curve);

/* The tangents of a smoothed curve kept beside its record, with the copy of
   the type and points they were worked out from; type 0: nothing cached. */
struct CurveCache {
    u32 type;
    s8 points[MAX_POINTS];
    s32 tangents[MAX_POINTS];
};
/* The same result as CURVE_Evaluate; for a smoothed curve the tangents come
   from the cache, worked out again when the type or a point differs from it. */
s16 CURVE_EvaluateCached(s16 xval, const struct Curve *curve, struct CurveCache *cache);
/* Makes cache hold curve (the tangents only for a smoothed curve). */
void CURVE_FillCache(const struct Curve *curve, struct CurveCache *cache);
/* The smoothed curve that cache holds, as it is (no comparison); 0 when it
   holds no smoothed curve. */
s16 CURVE_EvaluateSmooth(s16 xval, const struct CurveCache *cache);
/* Writes into str (of len bytes) only for the expo type; otherwise returns
   a constant text. */
const char *CURVE_GetName(char *str, int len, struct Curve *curve);

#endif
