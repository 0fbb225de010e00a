/* The main page's half shared by all screens and the model file: element
   sizes, families and numbering, source checks and names. */
#include "pages/common/_main_page.h"

#include <algorithm>
#include <array>

#include "config/language.h"
#include "config/model.h"
#include "gui/128x64x1/screen_clip.h"
#include "inputs.h"
#include "pages/common/_pages.h"
#include "screen/lcd_gfx.h"
#include "target/common/emu/printf.h"
#include "telemetry.h"
#include "timer.h"

namespace {

// Turns the layout elements of the model's main page, held in Model.pagecfg2, into sizes,
// positions, family numbers, sources and names. Nothing is cached, so each answer follows the
// model as it stands. An element's type indexes the name and size tables, and map_type folds
// paired types together for searching and counting. The element list ends at its first free slot,
// which both the search and the count rely on. During static initialisation the module also hands
// its naming callbacks to the model file code.
constexpr std::array<const char *, ELEM_LAST> elem_names = {
    "Small-box", "Big-box", "Toggle", "Bargraph", "V-trim", "H-trim", "Model", "Battery", "TxPower",
};

struct ElemSize {
    u8 w;
    u8 h;
};
// Indexed by element type like the names above, so the rows of both tables must stay in the order
// of the ELEM_ constants.
constexpr std::array<ElemSize, ELEM_LAST> elem_sizes = {{
    {48, 9},                           /* small box */
    {48, 14},                          /* big box */
    {8, 11},                           /* toggle */
    {4, 24},                           /* bar */
    {4, 49},                           /* V-trim */
    {49, 4},                           /* H-trim */
    {MODELICO_WIDTH, MODELICO_HEIGHT}, /* model icon */
    {26, 6},                           /* battery */
    {26, 6},                           /* transmit power */
}};

/* Input sources of channels start right after the handset's inputs. */
constexpr u8 BOX_INPUT_OFFSET = 5;

// Both public variants share this range split and differ only in input_name. Timers are numbered
// from 0 here but telemetry values from 1: source 3 gives timer 0, while source 7 gives telemetry
// value 1.
const char *box_source(char *str, int len, u8 src, const char *(*input_name)(char *, int, u8))
{
    if (src >= MAINPAGE_BOX_TIMER && src < MAINPAGE_BOX_TELEM)
        return TIMER_Name(str, len, static_cast<u8>(src - MAINPAGE_BOX_TIMER));
    if (src >= MAINPAGE_BOX_TELEM && src < MAINPAGE_BOX_CHANNEL)
        return TELEMETRY_Name(str, len, static_cast<u8>(src - MAINPAGE_BOX_TELEM + 1));
    // Channel 1 is box source 16 and becomes input source 16 + 5 = 21; the last one, 37, becomes
    // 42.
    if (src >= MAINPAGE_BOX_CHANNEL && src <= MAINPAGE_BOX_LAST)
        return input_name(str, len, static_cast<u8>(src + BOX_INPUT_OFFSET));
    // Sources outside the three ranges, such as 1, 2 or 38, take the name of input source 0.
    return input_name(str, len, 0);
}

} // namespace

void GetElementSize(unsigned type, u16 *w, u16 *h)
{
    *w = 0;
    *h = 0;
    if (type >= ELEM_LAST)
        return;
    *w = elem_sizes[type].w;
    *h = elem_sizes[type].h;
    // The table's size stays in force when the icon's dimensions cannot be read, so a model icon
    // keeps a usable box.
    if (type == ELEM_MODELICO && Model.icon[0]) {
        u16 iw, ih;
        if (LCD_ImageDimensions(Model.icon, &iw, &ih)) {
            *w = iw;
            *h = ih;
        }
    }
}

// On a 0 return the four outputs are left unwritten, so check the result before using them. The
// box is not cut to the screen here.
int GetWidgetLoc(const struct elem *e, u16 *x, u16 *y, u16 *w, u16 *h)
{
    const u8 type = ELEM_TYPE(e);
    if (!ELEM_USED(e) || type >= ELEM_LAST)
        return 0;
    *x = ELEM_X(e);
    *y = ELEM_Y(e);
    GetElementSize(type, w, h);
    return 1;
}

// Height comes before width in the parameters, the reverse of GetWidgetLoc. An origin past the
// edge gives 0 before the subtraction could go negative and wrap in a u16. On a screen 128 wide, a
// 52 wide icon at x = 100 is cut to 28.
void AdjustIconSize(u16 *x, u16 *y, u16 *h, u16 *w)
{
    *w = *x >= GUI_SCREEN_WIDTH ? 0 : static_cast<u16>(std::min<int>(*w, GUI_SCREEN_WIDTH - *x));
    *h = *y >= GUI_SCREEN_HEIGHT ? 0 : static_cast<u16>(std::min<int>(*h, GUI_SCREEN_HEIGHT - *y));
}

int map_type(int type)
{
    switch (type) {
    case ELEM_BIGBOX:
        return ELEM_SMALLBOX;
    case ELEM_HTRIM:
        return ELEM_VTRIM;
    default:
        return type;
    }
}

// Slot idx itself is tested too, so to step through a family pass the last result plus 1. A
// negative idx starts at slot 0.
int MAINPAGE_FindNextElem(unsigned type, int idx)
{
    const int family = map_type(static_cast<int>(type));
    for (int i = idx < 0 ? 0 : idx; i < NUM_ELEMS; i++) {
        const struct elem *e = &Model.pagecfg2.elem[i];
        if (!ELEM_USED(e))
            break;
        if (map_type(ELEM_TYPE(e)) == family)
            return i;
    }
    return -1;
}

// Counts the earlier slots of the same family: with small box, toggle, big box, slot 2 gives 1. An
// idx out of range gives 0, the same as a family's first element.
int elem_abs_to_rel(int idx)
{
    if (idx < 0 || idx >= NUM_ELEMS)
        return 0;
    const int family = map_type(ELEM_TYPE(&Model.pagecfg2.elem[idx]));
    int n = 0;
    for (int i = 0; i < idx; i++)
        if (map_type(ELEM_TYPE(&Model.pagecfg2.elem[i])) == family)
            n++;
    return n;
}

int MAINPAGE_NumElems(void)
{
    int n = 0;
    while (n < NUM_ELEMS && ELEM_USED(&Model.pagecfg2.elem[n]))
        n++;
    return n;
}

u8 MAINPAGE_ElemSource(const struct elem *e)
{
    const u8 src = e->src;
    switch (ELEM_TYPE(e)) {
    case ELEM_SMALLBOX:
    case ELEM_BIGBOX:
        return src >= MAINPAGE_BOX_TIMER && src <= MAINPAGE_BOX_LAST ? src : 0;
    case ELEM_TOGGLE:
        // The top bit of a toggle's source is not part of the input number: 0x85 is input 5.
        return (src & 0x7f) <= MAINPAGE_TOGGLE_LAST ? static_cast<u8>(src & 0x7f) : 0;
    case ELEM_BAR:
        return src <= MAINPAGE_BAR_LAST ? src : 0;
    case ELEM_VTRIM:
    case ELEM_HTRIM:
        return src <= MAINPAGE_TRIM_LAST ? src : 0;
    default:
        return 0;
    }
}

const char *MAINPAGE_BatteryText(char *str, int len, int mv)
{
    if (mv <= 1000) {
        if (len > 0)
            str[0] = '\0';
        return str;
    }
    // Digits below 10 mV are cut, not rounded: 11456 mV reads "11.45V".
    tfp_snprintf(str, len, "%2d.%02dV", mv / 1000, (mv % 1000) / 10);
    return str;
}

// Compares whole 10 mV steps, as the text shows them. With 9000 shown, 9019 is held back, while
// 9020 or 8999 counts as changed. Pass the reading on screen as shown_mv, not the latest one, or a
// slow rise would never show.
bool MAINPAGE_BatteryChanged(int shown_mv, int new_mv)
{
    return new_mv / 10 != shown_mv / 10 && new_mv / 10 != shown_mv / 10 + 1;
}

const char *GetElemName(int type)
{
    if (type < 0 || type >= ELEM_LAST)
        return "";
    return _tr(elem_names[type]);
}

const char *MAINPAGE_FamilyName(int type)
{
    switch (map_type(type)) {
    case ELEM_SMALLBOX:
        return _tr("Box");
    case ELEM_TOGGLE:
        return _tr("Toggle");
    case ELEM_BAR:
        return _tr("Bar");
    case ELEM_VTRIM:
        return _tr("Trimbar");
    case ELEM_MODELICO:
        return _tr("Model");
    case ELEM_BATTERY:
        return _tr("Battery");
    case ELEM_TXPOWER:
        return _tr("TxPower");
    default:
        return "";
    }
}

const char *GetBoxSource(char *str, int len, u8 src)
{
    return box_source(str, len, src, INPUT_SourceName);
}

const char *GetBoxSourceReal(char *str, int len, u8 src)
{
    return box_source(str, len, src, INPUT_SourceNameReal);
}

/* The names the layout reader and writer of the model files use,
   registered with them before start-up by every program that links the
   pages. */
namespace {

// Being constexpr, the table is complete before any dynamic initialiser runs, so registering it
// during start-up does not depend on initialisation order.
constexpr LayoutNames LAYOUT_NAMES = {PAGE_GetNumPages, PAGE_GetName, GetElemName, GetBoxSourceReal};

bool register_layout_names(void)
{
    PAGE_RegisterLayoutNames();
    return true;
}

// The variable exists only for its initialiser, which makes the registration run.
[[maybe_unused]] const bool layout_names_registered = register_layout_names();

} // namespace

void PAGE_RegisterLayoutNames(void)
{
    CONFIG_SetLayoutNames(&LAYOUT_NAMES);
}
