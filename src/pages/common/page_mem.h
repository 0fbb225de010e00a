/* The pages' memory: the widgets of the current page (with the one dialog
   that can open over any page) and the working state of the current page. */
#ifndef VELMORA_PAGES_COMMON_PAGE_MEM_H
#define VELMORA_PAGES_COMMON_PAGE_MEM_H

#include "buttons.h"
#include "common.h"
#include "config/curve_types.h"
#include "config/mixer_types.h"
#include "config/tx.h"
#include "gui/gui.h"
#include "telemetry.h"

/* A row's widget that is a selector on some rows and a button on others;
   both begin with the object header. */
union RowWidget {
    guiTextSelect select;
    guiButton button;
};

/* The widgets of the current page. Only one page's widgets are live at a
   time; a page change removes every object and zeroes the whole record.
   Each page has its record of widgets in the union; widgets made by row
   callbacks live in arrays indexed by the row's place on the screen. */
struct GuiObjects {
    dialog_obj dialog;
    union PageWidgets {
        struct {  /* the mixer list: two entries of name, template, source and rate switches */
            union {
                guiLabel label;
                guiButton button;
            } name[2];
            guiButton tmpl[2];
            guiLabel src[2];
            guiLabel sw[2][2];
            guiScrollbar scrollbar;
            guiKeyboard keyboard;
        } mixerlist;
        struct {  /* the mixer editor: title row, each shown row of the body, previews */
            guiLabel title;
            guiTextSelect tmpl;
            guiButton save;
            guiScrollable scrollable;
            guiLabel label[4];
            guiRect rule[4];
            RowWidget value[4];
            guiBarGraph bar;
            guiXYGraph graph;
        } mixersetup;
        struct {  /* the curve editor: name or type, Save, the rows and the graph */
            union {
                guiLabel label;
                guiTextSelect select;
            } name;
            guiButton save;
            guiRect rule;
            guiLabel smoothlbl;
            guiTextSelect smooth;
            guiLabel pointlbl;
            guiTextSelect point;
            guiLabel valuelbl;
            guiTextSelect value;
            guiXYGraph graph;
        } mixercurves;
        struct {  /* the channel limits editor: title, Revert and each shown row */
            guiLabel title;
            guiButton revert;
            guiLabel label[4];
            guiTextSelect value[4];
            guiScrollable scrollable;
        } mixerlimits;
        struct {  /* the main page: the model name and one widget per element */
            guiLabel name;
            union {
                guiLabel box;
                guiBarGraph bar;
                guiImage img;
            } elem[27];
        } mainpage;
        struct {  /* the layout list: each shown row's name (or button) and selector */
            union {
                guiLabel label;
                guiButton button;
            } col1[4];
            guiTextSelect value[4];
            guiScrollable scrollable;
        } mainconfig;
        struct {  /* the graphical layout editor */
            LabelDesc desc[5];
            guiLabel editelem;
            guiLabel move;
            guiLabel xlbl;
            guiLabel ylbl;
            guiLabel x;
            guiLabel y;
            guiLabel elem[27];
        } mainlayout;
        struct {  /* the toggle-icon chooser */
            guiButton revert;
            guiLabel switchbox;
            guiLabel togglelabel[3];
            guiRect separator;
            guiImage toggleicon[3];
            guiImage symbolicon[32];
            guiRect symbolframe;
            guiScrollable scrollable;
        } toggleselect;
        struct {  /* the language chooser: one name label per shown row */
            guiLabel label[4];
            guiScrollable scrollable;
        } lang;
        struct {  /* the about page: address, version title, version */
            guiLabel label[3];
        } about;
        struct {  /* the splash page */
            guiLabel version;
            guiImage splash_image;
        } splash;
        struct {  /* the USB page: the state of the drive */
            guiLabel label;
        } usb;
        struct {  /* the menus: number and name of each shown row */
            guiLabel idx[4];
            guiLabel name[4];
            guiScrollable scrollable;
        } menu;
        struct {  /* the trim list (column titles; each shown row's input, step and "+" button)
                     and the trim editor (Save; each shown row's label and selector) */
            guiLabel steplbl;
            guiLabel pluslbl;
            guiButton src[4];
            guiTextSelect step[4];
            guiLabel pos[4];
            guiButton save;
            guiLabel label[4];
            guiTextSelect value[4];
            guiScrollable scrollable;
        } trim;
        struct {  /* the reorder list: its buttons, the copy target and the list */
            guiButton up;
            guiButton down;
            guiTextSelect value;
            guiButton apply;
            guiButton insert;
            guiButton remove;
            guiButton save;
            guiListbox list;
        } reorder;
        struct {  /* the throttle and pitch curves: mode, hold, the nine points, the graph */
            guiTextSelect mode;
            guiTextSelect hold;
            guiLabel label[9];
            guiTextSelect point[9];
            guiXYGraph graph;
        } stdcurves;
        struct {  /* the throttle hold page: hold on/off and the hold position */
            guiLabel label[2];
            guiTextSelect value[2];
        } stdthrohold;
        struct {  /* the D/R and expo page: channel, each shown rate row, the graph */
            guiTextSelect channel;
            guiLabel msg;
            guiScrollable scrollable;
            guiLabel label[2];
            guiTextSelect rate[2];
            guiTextSelect expo[2];
            guiXYGraph graph;
        } stddrexp;
        struct {  /* the gyro sense page: output channel and one gain per switch position */
            guiLabel chanlbl;
            guiTextSelect chan;
            guiLabel label[3];
            guiTextSelect value[3];
            guiLabel msg;
        } stdgyro;
        struct {  /* the swash page: type and the three signed mixes */
            guiTextSelect type;
            guiLabel label[3];
            guiTextSelect mix[3];
        } stdswash;
        struct {  /* the reverse, subtrim and fail-safe pages: each shown row's channel and selector */
            guiLabel label[4];
            guiTextSelect value[4];
            guiScrollable scrollable;
        } stdchannels;
        struct {  /* the travel adjust page: column titles; each shown row's channel, Down and Up */
            guiLabel downlbl;
            guiLabel uplbl;
            guiLabel label[4];
            guiTextSelect down[4];
            guiTextSelect up[4];
            guiScrollable scrollable;
        } stdtravel;
        struct {  /* the switch assignment page: each shown row's name and switch */
            guiLabel label[4];
            guiTextSelect value[4];
            guiScrollable scrollable;
        } stdswitch;
        struct {  /* the channel monitor: title, rule, view marker; each shown bar's name, value and bar */
            guiLabel title;
            guiRect rule;
            guiLabel marker;
            guiLabel name[8];
            guiLabel value[8];
            guiBarGraph bar[8];
            guiScrollable scrollable;
        } chantest;
        struct {  /* the data-log page: bytes left; each shown row's label and selector or button */
            guiLabel remaining;
            guiLabel label[4];
            RowWidget value[4];
            guiScrollable scrollable;
        } datalog;
        struct {  /* the model setup page: each shown row's label, value and bind button; the keyboards */
            guiLabel label[4];
            RowWidget value[4];
            guiButton bind[4];
            guiScrollable scrollable;
            guiKeyboard keyboard;
        } modelsetup;
        struct {  /* the model's swash, protocol option and trainer pages: each shown row's label and selector */
            guiLabel label[4];
            guiTextSelect value[4];
            guiScrollable scrollable;
        } modelcfg;
        struct {  /* the telemetry alarms: the state text, or each shown row's number, item, direction and limit */
            guiLabel msg;
            guiLabel index[4];
            guiTextSelect item[4];
            guiTextSelect direction[4];
            guiTextSelect limit[4];
            guiScrollable scrollable;
        } telemcfg;
        struct {  /* the timers: each shown timer's four lines of labels and selectors or buttons */
            guiLabel name[1];
            guiTextSelect type[1];
            guiLabel srclbl[1];
            guiTextSelect src[1];
            guiLabel resetlbl[1];
            guiTextSelect resetsrc[1];
            guiLabel permlbl[1];
            guiButton value[1];
            guiLabel startlbl[1];
            guiTextSelect start[1];
            guiButton setto[1];
            guiScrollable scrollable;
        } timer;
        struct {  /* the permanent timer's setting: old value, unit and amount, their time, Set/Add, new value */
            guiLabel oldvalue;
            guiTextSelect unit;
            guiTextSelect amount;
            guiLabel composed;
            guiTextSelect addset;
            guiLabel newvalue;
        } settimer;
        struct {  /* the telemetry monitor: the state text, the screen's headings, each shown row's labels */
            guiLabel msg;
            guiLabel header[4];
            guiLabel label[4][6];
            guiScrollable scrollable;
        } telemtest;
        struct {  /* the transmitter configuration: each shown row's group title, label and widget;
                     the calibration's instruction text */
            guiLabel title[4];
            guiLabel label[4];
            RowWidget value[4];
            guiScrollable scrollable;
            guiLabel msg;
        } txcfg;
        struct {  /* the model chooser: the list box, or the icon selector and its preview */
            guiListbox list;
            guiTextSelect select;
            guiImage image;
        } loadsave;
    } u;
};

/* The curve editor's state: a working copy of one mixer's curve. */
struct curve_edit {
    buttonAction_t action;
    struct Curve curve;
    struct Curve *curveptr;  /* the mixer's curve that a save overwrites */
    void (*parent)(void);    /* back to the mixer editor; none once it is rebuilt */
    s8 pointnum;             /* -1: both sides of a two-sided curve */
    u8 reverse;              /* the mixer's source is inverted: mirrored graph */
};

constexpr int MIXPAGE_MAX_MIXERS = 10;   /* mixers of one channel in an editor */
constexpr int MIXPAGE_RAW_LEN = NUM_SOURCES + 1;

/* Shared by the mixer list and its editors; the list clears it on entry. */
struct mixer_page {
    buttonAction_t action;
    u8 are_limits_changed;  /* the limits editor changed `limit`; stored by PAGE_MixerEvent */
    u8 top_channel;         /* list position of the first entry */
    u8 max_scroll;          /* largest top_channel */
    guiObject_t *firstObj;  /* first object of an editor's body */
    struct Mixer mixer[MIXPAGE_MAX_MIXERS];
    struct Mixer *mixer_ptr[4];
    struct Mixer *cur_mixer;  /* none while the list is shown */
    struct Limit limit;
    u8 channel;               /* 0-21 */
    u8 num_mixers;
    u8 num_complex_mixers;
    u8 link_curves;           /* bit 0: mid rate takes the high rate's curve; bit 1: low rate */
    u8 entries_per_page;
    s16 raw[MIXPAGE_RAW_LEN];
    u8 list[NUM_CHANNELS];
    enum TemplateType cur_template;
    struct curve_edit edit;
};
static_assert(GUI_IsPlainRecord<mixer_page> && GUI_IsPlainRecord<curve_edit>, "page memory is a plain record");

/* The working state of the current page. It is not cleared on a page
   change: each page sets up its own member completely. */
struct PageMemory {
    union PageState {
        struct mixer_page mixer_page;  /* the mixer list and its editors */
        struct {  /* the main page: what each element shows now */
            s16 battery;  /* mV */
            s32 elem[27];
        } main_page;
        struct {  /* the layout list and editor */
            u8 newelem;
            u8 long_press;
            u16 selected_x;
            u16 selected_y;
            u16 selected_w;
            u16 selected_h;
            int selected_for_move;
            u32 delete_marks;  /* bit i: element i's selector shows "Delete" */
        } layout_page;
        struct {  /* the toggle-icon chooser */
            u8 tglicons[3];
            u8 tglidx;
        } toggle_select_page;
        struct {  /* the language chooser: entries and the page it returns to */
            u8 total;
            void (*return_page)(int page);
        } lang_page;
        struct {  /* the USB page: its own ENTER registration, drive on */
            buttonAction_t action;
            u8 active;
        } usb_page;
        struct {  /* the trim page: the trim in the editor and its working copy */
            u8 modifying_trim;  /* kept for other layouts; this one does not use it */
            u8 index;
            struct Trim trim;
        } trim_page;
        struct {  /* the menus: the remembered position code in use */
            u16 *current_selected;
        } menu_page;
        struct {  /* the channel monitor: bars shown, EXIT target, what each bar shows */
            u8 num_bars;
            int return_val;       /* 2: back to the transmitter configuration */
            s16 pctvalue[20];     /* percent, per channel or input */
            buttonAction_t action;  /* LEFT, RIGHT and EXIT, while the page is open */
        } chantest_page;
        struct {  /* the data-log page: None or All, the free space shown and when to look again */
            u8 seltype;
            s64 remaining;
            u32 next_update;  /* ms of the clock */
        } datalog_page;
        struct {  /* the model setup page: the file operation, the power as opened, the keyboards' texts */
            u8 file_state;      /* 0 load, 1 copy to, 2 template, 3 reset */
            u8 last_txpower;    /* the model's power when the page opened */
            char fixed_id[12];  /* the number keyboard's text: at most 6 digits */
            char name[24];      /* the name keyboard's text */
            int keyboard_done;  /* 1 after DONE, 0 after EXIT */
        } modelsetup_page;
        struct {  /* the permanent timer's setting: the timer, its values (ms), the amounts, unit, Set (0) or Add (1) */
            u8 index;
            s32 oldvalue;
            s32 newvalue;
            u8 hour;
            u8 minute;
            u8 second;
            u8 unit;
            u8 addset;
            char title[48];
        } settimer_page;
        struct {  /* the telemetry monitor: the record as last shown and the style of its values */
            struct Telemetry telem;
            LabelDesc font;
        } telemtest_page;
        struct {  /* the transmitter configuration: the requested action, the calibration kept
                     while the sticks are calibrated and the calibration's key registration */
            u8 action;  /* 2: calibrate at the next page event */
            struct StickCalibration kept[sizeof Transmitter.calibration / sizeof(StickCalibration)];
            buttonAction_t keys;
        } txcfg_page;
        struct {  /* the model chooser: mode, entries, the icon being chosen */
            u8 mode;           /* 0 load, 1 copy to, 2 template, 3 icon, 4 layout */
            u8 total;          /* entries listed */
            u8 num_layouts;    /* mode 4: the layout files before the model files */
            s16 selected;      /* mode 3: the icon entry (0: "Default") */
            void (*return_page)(int page);
            char iconpath[24]; /* the previewed icon, a model icon path */
            u8 modeltype;      /* the type whose default icon "Default" shows */
        } loadsave_page;
    } u;
    u8 modal_page;
};

static_assert(GUI_IsPlainRecord<GuiObjects> && GUI_IsPlainRecord<PageMemory>,
              "page memory is zeroed and shared through unions");

inline GuiObjects gui_objs;
inline PageMemory pagemem;

#endif
