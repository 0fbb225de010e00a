/* The telemetry monitor: every received value in the fixed layouts of the
   VODU and DSM telemetry, a GPS screen, and stale values shown inverted. */
#include <array>

#include "config/language.h"
#include "pages/128x64x1/page_list.h"
#include "pages/128x64x1/pages.h"
#include "pages/common/page_data.h"
#include "telemetry.h"
#include "target/common/emu/printf.h"
#include "target/zud_orov10/capabilities.h"

namespace {

/* The monitor's screens; "off" is what it showed when telemetry was not
   available. */
enum TeleMetryMonitorType : u8 {
    telemetry_basic = 0,
    telemetry_gps = 1,
    telemetry_off = 2,
};

/* One entry of a layout: the low nibble of row_type is the row, the high
   nibble the kind; a source of 0 ends a list. */
struct telem_layout {
    u8 row_type;
    u8 x;
    u8 width;
    u8 source;
};

enum : u8 {
    TYPE_INDEX = 0x10,   /* the row's number */
    TYPE_HEADER = 0x20,  /* a fixed text (a label code) */
    TYPE_LABEL = 0x30,   /* an item's short name and ':' */
    TYPE_LABEL3 = 0x40,  /* the same, on the row's third line */
    TYPE_VALUE = 0x80,   /* an item's value */
    TYPE_VALUE2 = 0x90,  /* the same, on the second line */
    TYPE_VALUE4 = 0xA0,  /* the same, on the fourth line */
};
constexpr u8 ROW_MASK = 0x0F;
constexpr u8 KIND_MASK = 0xF0;
constexpr u8 VALUE_BIT = 0x80;

/* Label codes of the fixed texts */
enum : u8 {
    TEMP_LABEL = 1,
    VOLT_LABEL,
    RPM_LABEL,
    GPS_LABEL,
    A_LABEL,
    B_LABEL,
    L_LABEL,
    R_LABEL,
    F_LABEL,
    H_LABEL,
    RXV_LABEL,
    BATT_LABEL,
    DSM_LABEL,
    ARROW_LABEL = 255,
};
static_assert(DSM_LABEL == 13, "label codes");

/* The first four are translated, the letters and abbreviations are not. */
constexpr std::array<const char *, DSM_LABEL + 1> LABEL_TEXTS = {
    "", "Temp", "Volt", "RPM", "GPS", "A", "B", "L", "R", "F", "H", "RxV", "Bat", "DSM"};

constexpr u8 INDEX = 1;  /* the source of an index entry: anything but 0 */

constexpr telem_layout vodu_header_basic[] = {
    {TYPE_HEADER, 8, 35, TEMP_LABEL},
    {TYPE_HEADER, 45, 35, VOLT_LABEL},
    {TYPE_HEADER, 88, 35, RPM_LABEL},
    {TYPE_HEADER, 117, 10, ARROW_LABEL},
    {0, 0, 0, 0},
};
constexpr telem_layout vodu_layout_basic[] = {
    {TYPE_INDEX | 0, 0, 8, INDEX},
    {TYPE_VALUE | 0, 8, 35, TELEM_VODU_TEMP1},
    {TYPE_VALUE | 0, 48, 35, TELEM_VODU_VOLT1},
    {TYPE_VALUE | 0, 87, 35, TELEM_VODU_RPM1},
    {TYPE_INDEX | 1, 0, 8, INDEX},
    {TYPE_VALUE | 1, 8, 35, TELEM_VODU_TEMP2},
    {TYPE_VALUE | 1, 48, 35, TELEM_VODU_VOLT2},
    {TYPE_VALUE | 1, 87, 35, TELEM_VODU_RPM2},
    {TYPE_INDEX | 2, 0, 8, INDEX},
    {TYPE_VALUE | 2, 8, 35, TELEM_VODU_TEMP3},
    {TYPE_VALUE | 2, 48, 35, TELEM_VODU_VOLT3},
    {TYPE_INDEX | 3, 0, 8, INDEX},
    {TYPE_VALUE | 3, 8, 35, TELEM_VODU_TEMP4},
    {0, 0, 0, 0},
};

constexpr telem_layout gps_header[] = {
    {TYPE_HEADER, 8, 35, GPS_LABEL},
    {TYPE_HEADER, 117, 10, ARROW_LABEL},
    {0, 0, 0, 0},
};
constexpr telem_layout gps_layout[] = {
    {TYPE_LABEL | 0, 0, 121, TELEM_GPS_LAT},
    {TYPE_VALUE2 | 0, 0, 121, TELEM_GPS_LAT},
    {TYPE_LABEL3 | 0, 0, 121, TELEM_GPS_LONG},
    {TYPE_VALUE4 | 0, 0, 121, TELEM_GPS_LONG},
    {TYPE_LABEL | 1, 0, 121, TELEM_GPS_ALT},
    {TYPE_VALUE2 | 1, 0, 121, TELEM_GPS_ALT},
    {TYPE_LABEL3 | 1, 0, 121, TELEM_GPS_SPEED},
    {TYPE_VALUE4 | 1, 0, 121, TELEM_GPS_SPEED},
    {TYPE_LABEL | 2, 0, 121, TELEM_GPS_TIME},
    {TYPE_VALUE2 | 2, 0, 121, TELEM_GPS_TIME},
    {0, 0, 0, 0},
};

constexpr telem_layout dsm_header_basic[] = {
    {TYPE_HEADER, 8, 35, DSM_LABEL},
    {TYPE_HEADER, 117, 10, ARROW_LABEL},
    {0, 0, 0, 0},
};
constexpr telem_layout dsm_layout_basic[] = {
    {TYPE_HEADER | 0, 0, 8, A_LABEL},
    {TYPE_VALUE | 0, 7, 35, TELEM_DSM_FLOG_FADESA},
    {TYPE_HEADER | 0, 43, 8, B_LABEL},
    {TYPE_VALUE | 0, 50, 35, TELEM_DSM_FLOG_FADESB},
    {TYPE_HEADER | 0, 86, 8, F_LABEL},
    {TYPE_VALUE | 0, 93, 35, TELEM_DSM_FLOG_FRAMELOSS},
    {TYPE_HEADER | 1, 0, 8, L_LABEL},
    {TYPE_VALUE | 1, 7, 35, TELEM_DSM_FLOG_FADESL},
    {TYPE_HEADER | 1, 43, 8, R_LABEL},
    {TYPE_VALUE | 1, 50, 35, TELEM_DSM_FLOG_FADESR},
    {TYPE_HEADER | 1, 86, 8, H_LABEL},
    {TYPE_VALUE | 1, 93, 35, TELEM_DSM_FLOG_HOLDS},
    {TYPE_HEADER | 2, 0, 25, TEMP_LABEL},
    {TYPE_VALUE | 2, 25, 35, TELEM_DSM_FLOG_TEMP1},
    {TYPE_HEADER | 2, 61, 25, RXV_LABEL},
    {TYPE_VALUE | 2, 86, 35, TELEM_DSM_FLOG_VOLT2},
    {TYPE_HEADER | 3, 0, 25, BATT_LABEL},
    {TYPE_VALUE | 3, 25, 35, TELEM_DSM_FLOG_VOLT1},
    {TYPE_HEADER | 3, 61, 25, RPM_LABEL},
    {TYPE_VALUE | 3, 86, 35, TELEM_DSM_FLOG_RPM1},
    {0, 0, 0, 0},
};

/* A screen: its headings, its rows and their size. */
struct telem_layout2 {
    const telem_layout *header;
    const telem_layout *layout;
    u8 num_rows;
    u8 row_height;
};

constexpr u8 LABEL_HEIGHT = 12;
constexpr telem_layout2 vodu_screens[] = {{vodu_header_basic, vodu_layout_basic, 4, 13},
                                          {gps_header, gps_layout, 3, 52}};
constexpr telem_layout2 dsm_screens[] = {{dsm_header_basic, dsm_layout_basic, 4, 13},
                                         {gps_header, gps_layout, 3, 52}};

/* No shown row has more labels than the page keeps for it, and no more
   rows are shown at once than it keeps labels for. */
constexpr int MAX_ROW_LABELS = 6;
constexpr int MAX_SHOWN_ROWS = 4;
constexpr bool rows_fit(const telem_layout2 &screen)
{
    for (int row = 0; row < screen.num_rows; row++) {
        int n = 0;
        for (const telem_layout *e = screen.layout; e->source; e++)
            n += (e->row_type & ROW_MASK) == row;
        if (n > MAX_ROW_LABELS)
            return false;
    }
    /* the scrollable shows one row more than fit whole in its height */
    return LIST_HEIGHT / screen.row_height + 1 <= MAX_SHOWN_ROWS || screen.num_rows <= MAX_SHOWN_ROWS;
}
static_assert(rows_fit(vodu_screens[0]) && rows_fit(vodu_screens[1]) && rows_fit(dsm_screens[0]),
              "each shown row's labels fit the page's widgets");

/* Kept across visits: the screen last shown. */
TeleMetryMonitorType current_page = telemetry_basic;
/* The state text while telemetry is not available. */
char off_text[64];

auto &widgets() { return gui_objs.u.telemtest; }
auto &state() { return pagemem.u.telemtest_page; }

const telem_layout2 &screen_of(TeleMetryMonitorType which)
{
    const telem_layout2 *screens = TELEMETRY_Type() == TELEM_DSM ? dsm_screens : vodu_screens;
    return screens[which == telemetry_gps ? 1 : 0];
}

const char *index_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%d", PAGE_FromData(data) + 1);
    return tempstring;
}

const char *fixed_text_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    const int code = PAGE_FromData(data);
    if (code == ARROW_LABEL)
        return current_page == telemetry_gps ? "<-" : "->";
    switch (code) {
    case TEMP_LABEL: return _tr("Temp");
    case VOLT_LABEL: return _tr("Volt");
    case RPM_LABEL: return _tr("RPM");
    case GPS_LABEL: return _tr("GPS");
    default: return LABEL_TEXTS[static_cast<size_t>(code)];
    }
}

const char *item_label_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    char name[40];
    TELEMETRY_ShortName(name, sizeof name, static_cast<u8>(PAGE_FromData(data)));
    tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%s:", name);
    return tempstring;
}

/* The value as the page last took it from the record. */
const char *value_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    const u8 item = static_cast<u8>(PAGE_FromData(data));
    return TELEMETRY_GetValueStrByValue(tempstring, TEMPSTRING_SIZE, item, _TELEMETRY_GetValue(&state().telem, item));
}

/* How far below the row's top an entry's line is. */
constexpr u8 line_offset(u8 kind)
{
    switch (kind) {
    case TYPE_VALUE2: return LABEL_HEIGHT;
    case TYPE_LABEL3: return 2 * LABEL_HEIGHT;
    case TYPE_VALUE4: return 3 * LABEL_HEIGHT;
    default: return 0;
    }
}

/* The list's data is the screen shown. */
int row_cb(int absrow, int relrow, int y, void *data)
{
    const telem_layout2 &screen = *static_cast<const telem_layout2 *>(data);
    auto &w = widgets();
    const LabelDesc micro = PAGE_ThemeStyle(STYLE_MICRO, LABEL_CENTER);
    const LabelDesc text = PAGE_TextStyle(LABEL_LEFTCENTER);
    int k = 0;
    for (const telem_layout *e = screen.layout; e->source; e++) {
        if ((e->row_type & ROW_MASK) != absrow)
            continue;
        const u8 kind = e->row_type & KIND_MASK;
        guiLabel *label = &w.label[relrow][k++];
        const u16 top = static_cast<u16>(y + line_offset(kind));
        if (kind & VALUE_BIT)
            GUI_CreateLabelBox(label, e->x, top, e->width, LABEL_HEIGHT, &state().font, value_cb, nullptr,
                               PAGE_Data(e->source));
        else if (kind == TYPE_INDEX)
            GUI_CreateLabelBox(label, e->x, top, e->width, LABEL_HEIGHT, &micro, index_cb, nullptr, PAGE_Data(absrow));
        else if (kind == TYPE_HEADER)
            GUI_CreateLabelBox(label, e->x, top, e->width, LABEL_HEIGHT, &text, fixed_text_cb, nullptr,
                               PAGE_Data(e->source));
        else
            GUI_CreateLabelBox(label, e->x, top, e->width, LABEL_HEIGHT, &text, item_label_cb, nullptr,
                               PAGE_Data(e->source));
    }
    return 0;
}

void show_screen(TeleMetryMonitorType which)
{
    current_page = which;
    const telem_layout2 &screen = screen_of(which);
    PAGE_RemoveAllObjects();
    auto &w = widgets();
    state().font = Display.font[STYLE_NORMALBOX];
    state().telem = Telemetry;
    const LabelDesc micro = PAGE_ThemeStyle(STYLE_MICRO, LABEL_CENTER);
    const LabelDesc text = PAGE_TextStyle(LABEL_LEFTCENTER);
    /* no title: the headings stand over the header's line */
    PAGE_ShowHeader("");
    int h = 0;
    for (const telem_layout *e = screen.header; e->source; e++, h++) {
        const LabelDesc *desc = e->source == ARROW_LABEL ? &micro : &text;
        GUI_CreateLabelBox(&w.header[h], e->x, 0, e->width, LABEL_HEIGHT, desc, fixed_text_cb, nullptr,
                           PAGE_Data(e->source));
    }
    PAGE_CreateList(&w.scrollable, screen.num_rows, row_cb, nullptr, nullptr, const_cast<telem_layout2 *>(&screen),
                    screen.row_height);
}

/* EXIT leaves; RIGHT shows the GPS screen, LEFT the basic one again. The
   other keys go on to the list (UP and DOWN scroll the GPS screen). */
u8 monitor_keys(u32 buttons, u8 flags, void *data)
{
    (void)data;
    constexpr u32 TAKEN = BUTTON_MASK(BUT_EXIT) | BUTTON_MASK(BUT_LEFT) | BUTTON_MASK(BUT_RIGHT);
    if (!(buttons & TAKEN))
        return 0;
    if (!(flags & (BUTTON_PRESS | BUTTON_LONGPRESS)))
        return 1;
    if (buttons & BUTTON_MASK(BUT_EXIT)) {
        labelDesc.font = Display.font[STYLE_DEFAULT].font;
        PAGE_ChangeByID(PAGEID_MENU, -1);
    } else if (current_page == telemetry_basic && (buttons & BUTTON_MASK(BUT_RIGHT))) {
        show_screen(telemetry_gps);
    } else if (current_page == telemetry_gps && (buttons & BUTTON_MASK(BUT_LEFT))) {
        show_screen(telemetry_basic);
    }
    return 1;
}

} // namespace

void PAGE_TelemtestInit(int page)
{
    (void)page;
    PAGE_OpenPage(monitor_keys);
    if (!PAGE_TelemStateCheck(off_text, sizeof off_text)) {
        current_page = telemetry_off;
        GUI_CreateLabelBox(&widgets().msg, 20, 10, 0, 0, &Display.font[STYLE_DEFAULT], nullptr, nullptr, off_text);
        return;
    }
    /* "off" remembered: telemetry came on since the last visit */
    show_screen(current_page == telemetry_off ? telemetry_basic : current_page);
}

/* Stale values (unchanged and not received for a whole period) are shown
   inverted; the rest in the plain box. */
void PAGE_TelemtestEvent(void)
{
    if (current_page == telemetry_off)
        return;
    const struct Telemetry fresh = Telemetry;
    const telem_layout2 &screen = screen_of(current_page);
    auto &w = widgets();
    guiScrollable *list = &w.scrollable;
    const int first = GUI_ScrollableCurrentRow(list);
    const int visible = GUI_ScrollableVisibleRows(list);
    for (int relrow = 0; relrow < visible; relrow++) {
        int k = 0;
        for (const telem_layout *e = screen.layout; e->source; e++) {
            if ((e->row_type & ROW_MASK) != first + relrow)
                continue;
            guiLabel *label = &w.label[relrow][k++];
            if (!(e->row_type & VALUE_BIT))
                continue;
            const s32 before = _TELEMETRY_GetValue(&state().telem, e->source);
            const bool changed = _TELEMETRY_GetValue(&fresh, e->source) != before;
            const bool stale = !changed && !TELEMETRY_IsUpdated(e->source);
            GUI_SetLabelDesc(label, &Display.font[stale ? STYLE_NORMALBOXNEG : STYLE_NORMALBOX]);
            if (changed)
                GUI_Redraw(label);
        }
    }
    state().telem = fresh;
}

void PAGE_TelemtestModal(void)
{
}

void PAGE_TelemtestResetScreen(void)
{
    current_page = telemetry_basic;
}
