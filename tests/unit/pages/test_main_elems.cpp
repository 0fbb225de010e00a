/* The layout's element helpers: boxes and clipping, families and their
   numbering, the search for the next element, source checks and names. */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "config/model.h"
#include "pages/common/_main_page.h"
#include "saved_globals.h"
#include "telemetry.h"

namespace {

// Fixture for the helpers, which work on the model and need no open page. The model is cleared
// before each test, so every slot starts free.
class MainElems : public GlobalsTest {
protected:
    void SetUp() override
    {
        memset(&Model, 0, sizeof Model);
        // The telemetry type decides the names of the telemetry sources, such as TelemV1, so it is
        // fixed here.
        TELEMETRY_SetType(TELEM_VODU);
    }
    // Position and type are packed together by ELEM_SetPosType, while the source is a field of its
    // own.
    static void put(int i, int type, int x, int y, int src = 0)
    {
        ELEM_SetPosType(&Model.pagecfg2.elem[i], static_cast<u16>(x), static_cast<u16>(y), static_cast<u8>(type));
        Model.pagecfg2.elem[i].src = static_cast<u8>(src);
    }
};

TEST_F(MainElems, WidgetLocGivesTheBoxOfEachTypeAndNothingForFreeOrUnknown)
{
    struct Case {
        int type;
        u16 w, h;
    };
    const Case cases[] = {{ELEM_SMALLBOX, 48, 9}, {ELEM_BIGBOX, 48, 14}, {ELEM_TOGGLE, 8, 11},
                          {ELEM_BAR, 4, 24},      {ELEM_VTRIM, 4, 49},   {ELEM_HTRIM, 49, 4},
                          {ELEM_MODELICO, 52, 36}, {ELEM_BATTERY, 26, 6}, {ELEM_TXPOWER, 26, 6}};
    for (const Case &c : cases) {
        struct elem e = {};
        // Both 511 and 300 need nine bits and lie off the screen: the position must come back
        // whole and is not clipped here.
        ELEM_SetPosType(&e, 511, 300, static_cast<u8>(c.type));
        u16 x, y, w, h;
        ASSERT_EQ(GetWidgetLoc(&e, &x, &y, &w, &h), 1) << c.type;
        EXPECT_EQ(x, 511);
        EXPECT_EQ(y, 300);
        EXPECT_EQ(w, c.w) << c.type;
        EXPECT_EQ(h, c.h) << c.type;
    }
    struct elem e = {};
    u16 x, y, w, h;
    // A y of 0 marks a free slot, even when the type and x are set.
    ELEM_SetPosType(&e, 10, 0, ELEM_SMALLBOX);
    EXPECT_EQ(GetWidgetLoc(&e, &x, &y, &w, &h), 0);
    // Types 9 and 15 can be stored but have no box, so the result is 0 as for a free slot.
    ELEM_SetPosType(&e, 10, 10, 9);
    EXPECT_EQ(GetWidgetLoc(&e, &x, &y, &w, &h), 0);
    ELEM_SetPosType(&e, 10, 10, 15);
    EXPECT_EQ(GetWidgetLoc(&e, &x, &y, &w, &h), 0);
}

TEST_F(MainElems, ModelIconIsClippedToTheScreen)
{
    struct Case {
        u16 x, y, w, h, want_w, want_h;
    };
    // The size is cut to what is left of 128x64: at 100,40 that is 28 by 24. At 76,28 the icon of
    // 52 by 36 just fits. From the edge on the size is 0, also far outside at 400,300, where an
    // unsigned subtraction would wrap to a huge value.
    const Case cases[] = {{100, 40, 52, 36, 28, 24}, {0, 1, 52, 36, 52, 36}, {76, 28, 52, 36, 52, 36},
                          {127, 63, 52, 36, 1, 1},   {128, 64, 52, 36, 0, 0}, {400, 300, 52, 36, 0, 0}};
    for (const Case &c : cases) {
        u16 x = c.x, y = c.y, w = c.w, h = c.h;
        // The height comes before the width in this call, the other way round than in
        // GetWidgetLoc; both are u16 pointers, so a swap would compile.
        AdjustIconSize(&x, &y, &h, &w);
        EXPECT_EQ(w, c.want_w) << c.x << "," << c.y;
        EXPECT_EQ(h, c.want_h) << c.x << "," << c.y;
    }
}

TEST_F(MainElems, FamiliesNumberBigBoxesWithBoxesAndStopAtTheFirstFreeSlot)
{
    put(0, ELEM_BIGBOX, 1, 1, 3);
    put(1, ELEM_HTRIM, 1, 1, 1);
    put(2, ELEM_SMALLBOX, 1, 1, 4);
    put(3, ELEM_VTRIM, 1, 1, 2);
    put(4, ELEM_TOGGLE, 1, 1, 7);
    put(6, ELEM_SMALLBOX, 1, 1, 5); /* after the free slot 5: ignored */
    EXPECT_EQ(MAINPAGE_NumElems(), 5);
    EXPECT_EQ(MAINPAGE_FindNextElem(ELEM_SMALLBOX, 0), 0);
    // The search begins at the slot given, that slot included, and takes the whole family: looking
    // for a big box from slot 1 finds the small box in slot 2.
    EXPECT_EQ(MAINPAGE_FindNextElem(ELEM_BIGBOX, 1), 2);
    // Nothing of the family from slot 3 up to the free slot 5 gives -1, although slot 6 holds a
    // small box.
    EXPECT_EQ(MAINPAGE_FindNextElem(ELEM_SMALLBOX, 3), -1);
    EXPECT_EQ(MAINPAGE_FindNextElem(ELEM_VTRIM, 0), 1);
    EXPECT_EQ(MAINPAGE_FindNextElem(ELEM_HTRIM, 2), 3);
    EXPECT_EQ(MAINPAGE_FindNextElem(ELEM_TOGGLE, 0), 4);
    EXPECT_EQ(MAINPAGE_FindNextElem(ELEM_BAR, 0), -1);
    // The place of each slot within its family, counted from 0: slots 0 and 2 are boxes 0 and 1,
    // slots 1 and 3 trims 0 and 1, and slot 4 is the first toggle.
    const int rel[] = {0, 0, 1, 1, 0};
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(elem_abs_to_rel(i), rel[i]) << i;
    // A family goes by one of its types: boxes by the small box, trims by the vertical one. A type
    // without relatives maps to itself.
    EXPECT_EQ(map_type(ELEM_BIGBOX), ELEM_SMALLBOX);
    EXPECT_EQ(map_type(ELEM_HTRIM), ELEM_VTRIM);
    EXPECT_EQ(map_type(ELEM_MODELICO), ELEM_MODELICO);
    EXPECT_STREQ(MAINPAGE_FamilyName(ELEM_HTRIM), "Trimbar");
    EXPECT_STREQ(MAINPAGE_FamilyName(ELEM_BIGBOX), "Box");
}

TEST_F(MainElems, SourcesOutOfRangeShowNothing)
{
    struct Case {
        int type, src, shown;
    };
    // Each type is tried at its last good source and one beyond: 37 for boxes, 22 for bars, 10 for
    // trims and 50 for toggles. Boxes also refuse 1 and 2. A toggle's top bit is taken off before
    // the check, so 0x80 | 15 shows 15. The model icon and the battery have no source, whatever is
    // stored.
    const Case cases[] = {
        {ELEM_SMALLBOX, 0, 0},  {ELEM_SMALLBOX, 1, 0},  {ELEM_BIGBOX, 2, 0},   {ELEM_SMALLBOX, 3, 3},
        {ELEM_BIGBOX, 37, 37},  {ELEM_SMALLBOX, 38, 0}, {ELEM_BIGBOX, 255, 0}, {ELEM_BAR, 22, 22},
        {ELEM_BAR, 23, 0},      {ELEM_BAR, 239, 0},     {ELEM_VTRIM, 10, 10},  {ELEM_HTRIM, 11, 0},
        {ELEM_VTRIM, 254, 0},   {ELEM_TOGGLE, 50, 50},  {ELEM_TOGGLE, 51, 0},  {ELEM_TOGGLE, 0x80 | 15, 15},
        {ELEM_MODELICO, 5, 0},  {ELEM_BATTERY, 5, 0},
    };
    for (const Case &c : cases) {
        struct elem e = {};
        ELEM_SetPosType(&e, 1, 1, static_cast<u8>(c.type));
        e.src = static_cast<u8>(c.src);
        EXPECT_EQ(MAINPAGE_ElemSource(&e), c.shown) << "type " << c.type << " src " << c.src;
    }
}

TEST_F(MainElems, BoxSourceNames)
{
    struct Case {
        int src;
        const char *name;
    };
    // The edges of each group: timers from 3 to 6, telemetry from 7, channels from 16 to 27 and
    // virtual channels from 28 to 37. Numbers outside, and the unused 1 and 2, read None.
    const Case cases[] = {{0, "None"},    {1, "None"},    {2, "None"}, {3, "Timer1"},
                          {6, "Timer4"},  {7, "TelemV1"}, {16, "Ch1"}, {27, "Ch12"},
                          {28, "Virt1"},  {37, "Virt10"}, {38, "None"}};
    char str[32];
    for (const Case &c : cases) {
        // Both functions must agree on these names.
        EXPECT_STREQ(GetBoxSourceReal(str, sizeof str, static_cast<u8>(c.src)), c.name) << c.src;
        EXPECT_STREQ(GetBoxSource(str, sizeof str, static_cast<u8>(c.src)), c.name) << c.src;
    }
}

} // namespace
