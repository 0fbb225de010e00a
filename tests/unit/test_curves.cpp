/* Curves: the output of every curve type at the values that pin down its
   integer arithmetic, the point counts and the display names. */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "curves.h"

namespace {

// The type is a plain integer so that a caller can pass a curve type with the smoothing bit added,
// which is no enumerator of its own. Points not named in the list stay 0 through the zeroed
// struct. The list must not be longer than the point array, since nothing here checks it; the
// longest one used has 13 entries.
Curve make_curve(u32 type, std::initializer_list<int> points = {})
{
    Curve c = {};
    c.type = static_cast<CurveType>(type);
    int i = 0;
    for (int p : points)
        c.points[i++] = static_cast<s8>(p);
    return c;
}

// Input and output are in hundredths of a percent, so 10000 is full scale and 5250 is 52.5 %.
// Curve points are given in whole percent instead, except for the deadband widths.
struct Point {
    s16 in;
    s16 out;
};

// The lists only refer to arrays that the compiler keeps alive together with the table they were
// written in. A Case copied out of its table and used later would point at dead arrays.
struct Case {
    const char *what;
    u32 type;
    std::initializer_list<int> points;
    std::initializer_list<Point> values;
};

// The curve is built once and evaluated for the whole value list. The case name and the input go
// into the failure message because the tables are walked in a loop, where the line number alone
// would not tell which entry failed.
void check(const Case &c)
{
    Curve curve = make_curve(c.type, c.points);
    for (const Point &p : c.values)
        EXPECT_EQ(CURVE_Evaluate(p.in, &curve), p.out) << c.what << " at " << p.in;
}

// A u32 copy of the enumerator, so that it can stand beside 0u in a braced list, where both
// elements must have the same type.
constexpr u32 SMOOTH = CURVE_SMOOTH;

} // namespace

TEST(Curves, FixedAndThresholdTypes)
{
    // A threshold belongs to the upper side: with the point at 50, 4999 is still low and 5000 is
    // already high. The "> 0" curve stretches the range from its point to full scale: at -100 and
    // input 0 that is (0 + 10000) * 100 / (100 + 100) = 5000. At point 100 the divisor is 0 and at
    // 127 it is -27; both must give 0 and not divide.
    const Case cases[] = {
        {"fixed", CURVE_FIXED, {}, {{-10000, 10000}, {0, 10000}, {10000, 10000}}},
        {"min/max at 0", CURVE_MIN_MAX, {0}, {{-1, -10000}, {0, 10000}, {-10000, -10000}}},
        {"min/max at 50", CURVE_MIN_MAX, {50}, {{4999, -10000}, {5000, 10000}}},
        {"zero/max at 0", CURVE_ZERO_MAX, {0}, {{-1, 0}, {0, 10000}}},
        {"zero/max at -30", CURVE_ZERO_MAX, {-30}, {{-3001, 0}, {-3000, 10000}}},
        {"> 0 at 100: divisor 0", CURVE_GT_ZERO, {100}, {{-10000, 0}, {0, 0}, {10000, 0}}},
        {"> 0 at 127: divisor below 0", CURVE_GT_ZERO, {127}, {{10000, 0}}},
        {"> 0 at -100", CURVE_GT_ZERO, {-100}, {{-10000, 0}, {0, 5000}, {10000, 10000}}},
        {"> 0 at 0", CURVE_GT_ZERO, {0}, {{-5000, 0}, {5000, 5000}}},
        {"< 0 at -100: divisor 0", CURVE_LT_ZERO, {-100}, {{-10000, 0}, {0, 0}, {10000, 0}}},
        {"< 0 at 100", CURVE_LT_ZERO, {100}, {{10000, 0}, {0, -5000}, {-10000, -10000}}},
        {"< 0 at 0", CURVE_LT_ZERO, {0}, {{-5000, -5000}, {5000, 0}}},
        {"absval at 0", CURVE_ABSVAL, {0}, {{5000, 5000}, {-5000, 5000}, {-10000, 10000}}},
        {"absval at 100", CURVE_ABSVAL, {100}, {{10000, 0}, {0, 5000}, {-10000, 10000}}},
        {"absval at -100", CURVE_ABSVAL, {-100}, {{-10000, 0}, {0, 5000}}},
    };
    for (const Case &c : cases)
        check(c);
}

TEST(Curves, ExpoIsTheUnsignedCubeMixAndClampsItsAmount)
{
    // The first point works on positive input, the second on negative. At +100 the output is the
    // pure cube: half of full scale gives 0.5 * 0.5 * 0.5 = 1250. At -100 it is the mirrored cube,
    // 10000 - 1250 = 8750. An amount of 50 averages cube and line: (1250 + 5000) / 2 = 3125.
    const Case cases[] = {
        {"expo +100", CURVE_EXPO, {100, 0}, {{5000, 1250}, {10000, 10000}, {-5000, -5000}}},
        {"expo -100", CURVE_EXPO, {-100, 0}, {{5000, 8750}, {0, 0}}},
        {"expo on the negative side only", CURVE_EXPO, {0, 100}, {{5000, 5000}, {-5000, -1250}}},
        {"expo -100 below zero", CURVE_EXPO, {0, -100}, {{-5000, -8750}}},
        {"expo 50", CURVE_EXPO, {50, 50}, {{5000, 3125}, {-5000, -3125}}},
        {"expo beyond 100 counts as 100", CURVE_EXPO, {127, -127}, {{5000, 1250}, {-5000, -8750}}},
    };
    for (const Case &c : cases)
        check(c);
}

TEST(Curves, DeadbandWidthPerSideInTenthsOfAPercent)
{
    // Beyond the band the rest is stretched back to full scale: with 50, which is 5 %, 5250 gives
    // (5250 - 500) / 9500 = 5000. A width of 200 is stored in a signed byte as -56 and must be
    // read back as 200, so 6000 gives (6000 - 2000) / 8000 = 5000.
    const Case cases[] = {
        {"5 % above", CURVE_DEADBAND, {50, 0},
         {{499, 0}, {500, 0}, {5250, 5000}, {10000, 10000}, {-3000, -3000}}},
        {"10 % below", CURVE_DEADBAND, {0, 100},
         {{-999, 0}, {-1000, 0}, {-5500, -5000}, {-10000, -10000}, {3000, 3000}}},
        {"20 % is read unsigned", CURVE_DEADBAND, {200, 200},
         {{1999, 0}, {6000, 5000}, {-6000, -5000}, {-1999, 0}}},
        {"no band", CURVE_DEADBAND, {0, 0}, {{0, 0}, {1, 1}, {-1, -1}, {-10000, -10000}}},
    };
    for (const Case &c : cases)
        check(c);
}

TEST(Curves, LinearPointsInterpolateInWholePercent)
{
    // The way through a segment is cut to whole percent from its left end. That is why 4050 gives
    // 4000 but -4050 gives -4100: it lies 5950 above -10000, which counts as 59, and -100 + 59 =
    // -41. Seven points leave a remainder at the top, where input above 9900 holds the last point.
    const Case cases[] = {
        {"3 points straight", CURVE_3POINT, {-100, 0, 100},
         {{-10000, -10000}, {0, 0}, {10000, 10000}, {4000, 4000}, {4050, 4000}, {-4050, -4100}}},
        {"3 points bent", CURVE_3POINT, {0, 50, 0}, {{-5000, 2500}, {5000, 2500}, {0, 5000}}},
        /* segment ends -10000 -6600 -3300 0 3300 6600 9900 */
        {"7 points", CURVE_7POINT, {-100, -60, -30, 0, 30, 60, 90},
         {{-10000, -10000}, {-6600, -6000}, {-3300, -3000}, {1650, 1500},
          {9900, 9000}, {9901, 9000}, {10000, 9000}}},
        {"7 points, the top beyond the last segment", CURVE_7POINT, {0, 0, 0, 0, 0, 0, -100},
         {{6600, 0}, {8250, -5000}, {9900, -10000}, {9901, -10000}, {10000, -10000}}},
        {"13 points", CURVE_13POINT, {-100, -80, -60, -40, -20, -10, 0, 10, 20, 40, 60, 80, 100},
         {{-10000, -10000}, {0, 0}, {10000, 10000}}},
    };
    for (const Case &c : cases)
        check(c);
}

TEST(Curves, SmoothedPointsFollowTheHermiteSpline)
{
    // The peak tells the spline from straight lines, which would give 5000 at the half. The slope
    // is 10000 per segment at the outer point and 0 at the peak, so the middle is 5000 + 10000 / 8
    // = 6250. Input -1 giving -9 pins the integer rounding just below a point.
    const Case cases[] = {
        {"smoothed line", CURVE_3POINT | SMOOTH, {-100, 0, 100},
         {{-5000, -5000}, {-1, -9}, {0, 0}, {5000, 5000}, {-10000, -10000}, {10000, 10000}}},
        {"smoothed peak", CURVE_3POINT | SMOOTH, {0, 100, 0}, {{-5000, 6250}, {5000, 6250}, {0, 10000}}},
        {"smoothed 13 points ends", CURVE_13POINT | SMOOTH,
         {-100, -80, -60, -40, -20, -10, 0, 10, 20, 40, 60, 80, 100},
         {{-10000, -10000}, {10000, 10000}}},
    };
    for (const Case &c : cases)
        check(c);
}

TEST(Curves, OnlyTheOneToOneCurvePassesValuesBeyondFullScale)
{
    Curve none = make_curve(CURVE_NONE);
    EXPECT_EQ(CURVE_Evaluate(15000, &none), 15000);
    EXPECT_EQ(CURVE_Evaluate(-15000, &none), -15000);
    // Thirteen entries fill the longest curve type; shorter types read only the front of the list.
    const std::initializer_list<int> points = {-100, -50, 0, 50, 100, 100, 100, 100, 100, 100, 100, 100, 100};
    // The loop relies on the types being numbered without gaps from CURVE_FIXED up to CURVE_LAST.
    // Comparing with the result at full scale avoids a table of expected values per type.
    for (u32 type = CURVE_FIXED; type < CURVE_LAST; type++) {
        for (u32 smooth : {0u, SMOOTH}) {
            Curve c = make_curve(type | smooth, points);
            EXPECT_EQ(CURVE_Evaluate(15000, &c), CURVE_Evaluate(10000, &c)) << type;
            EXPECT_EQ(CURVE_Evaluate(-15000, &c), CURVE_Evaluate(-10000, &c)) << type;
        }
    }
}

TEST(Curves, NumberOfPointsByType)
{
    // Indexed by type number. The last two entries lie past the 13 point curve and check that an
    // unknown type has no points.
    const int expected[] = {0, 0, 1, 1, 1, 1, 1, 2, 2, 3, 5, 7, 9, 11, 13, 0, 0};
    for (u32 type = 0; type < std::size(expected); type++) {
        Curve c = make_curve(type);
        EXPECT_EQ(CURVE_NumPoints(&c), expected[type]) << type;
        c.type = static_cast<CurveType>(type | SMOOTH);
        EXPECT_EQ(CURVE_NumPoints(&c), expected[type]) << type << " smoothed";
    }
}

TEST(Curves, Names)
{
    const char *expected[] = {"1-to-1", "Fixed", "Min/Max", "Zero/Max", "> 0", "< 0", "ABSVAL", "EXPO -35",
                              "Deadband", "3 Point", "5 Point", "7 Point", "9 Point", "11 Point", "13 Point",
                              "Unknown"};
    for (u32 type = 0; type < std::size(expected); type++) {
        // The smoothing bit is set throughout, so the names must come out without regard to it.
        // The point -35 shows up only in the expo name.
        Curve c = make_curve(type | SMOOTH, {-35});
        // Only the expo name is composed in the caller's buffer. The other names come back as a
        // pointer to text elsewhere, so a caller has to use the returned pointer and not the
        // buffer.
        char buf[20] = "untouched";
        EXPECT_STREQ(CURVE_GetName(buf, sizeof buf, &c), expected[type]) << type;
        if (type != CURVE_EXPO) {
            EXPECT_STREQ(buf, "untouched") << type;
        }
    }
}

TEST(Curves, ExpoNameStaysInTheCallersBuffer)
{
    Curve c = make_curve(CURVE_EXPO, {-100});
    char buf[8];
    // A size of 6 leaves five characters and the terminator, although the array is larger. With 8
    // there is room for seven, which cuts "EXPO -100" to "EXPO -1".
    EXPECT_STREQ(CURVE_GetName(buf, 6, &c), "EXPO ");
    EXPECT_STREQ(CURVE_GetName(buf, sizeof buf, &c), "EXPO -1");
}
