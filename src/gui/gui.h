/* The widget toolkit: the object header every widget begins with, the
   widget records, and the calls of the core and of each widget. */
#ifndef VELMORA_GUI_GUI_H
#define VELMORA_GUI_GUI_H

#include <type_traits>

#include "buttons.h"
#include "common.h"
#include "config/display.h"
#include "screen/lcd_gfx.h"

/* Object core */

struct guiBox {
    u16 x;
    u16 y;
    u16 width;
    u16 height;
};

enum GUIType : u8 {
    UnknownGUI = 0,
    Button = 1,
    Label = 2,
    Image = 3,
    CheckBox = 4,   /* no widget on this screen */
    Dropdown = 5,   /* no widget on this screen */
    Dialog = 6,
    XYGraph = 7,
    BarGraph = 8,
    TextSelect = 9,
    Listbox = 10,
    Keyboard = 11,
    Scrollbar = 12,
    Scrollable = 13,
    Rect = 14,
};
static_assert(Dialog == 6 && Rect == 14, "widget type numbering");

enum GUIFlags : u8 {
    OBJ_USED = 0x01,
    OBJ_HIDDEN = 0x02,
    OBJ_MODAL = 0x04,
    OBJ_DIRTY = 0x08,
    OBJ_TRANSPARENT = 0x10,
    OBJ_SELECTABLE = 0x20,
    OBJ_SCROLLABLE_CHILD = 0x40,
};

/* The first member of every widget record; the list of live objects is
   threaded through it. */
struct guiHeader {
    guiBox box;
    guiHeader *next;
    GUIType Type;
    u8 flags;
};
typedef guiHeader guiObject_t;

/* The point of a press; only x and y are used. */
struct touch {
    u16 x;
    u16 y;
    u16 z1;
    u16 z2;
};

/* Press types handed to touch functions and press callbacks. */
constexpr s8 PRESS_DOWN = 0;
constexpr s8 PRESS_RELEASE = -1;

/* Labels, buttons, selectors, rectangles */

typedef const char *(*guiStrCallback)(guiObject_t *obj, const void *data);
typedef void (*guiPressCallback)(guiObject_t *obj, s8 press_type, const void *data);
typedef void (*guiButtonCallback)(guiObject_t *obj, const void *data);

struct guiLabel {
    guiHeader header;
    LabelDesc desc;
    guiStrCallback strCallback;
    guiPressCallback pressCallback;
    const void *cb_data;  /* the fixed text itself when there is no text callback */
};

enum ButtonType : u8 {
    BUTTON_ZERE10 = 0,
    BUTTON_96 = 1,
    BUTTON_48 = 2,
    BUTTON_96x16 = 3,
    BUTTON_64x16 = 4,
    BUTTON_48x16 = 5,
    BUTTON_32x16 = 6,
};

struct guiButton {
    guiHeader header;
    LabelDesc desc;
    const ImageMap *image;
    u16 fontColor;
    guiStrCallback strCallback;
    guiButtonCallback CallBack;
    const void *cb_data;  /* the fixed text itself when there is no text callback */
    u8 enable;
};

enum TextSelectType : u8 {
    TEXTSELECT_224 = 0,
    TEXTSELECT_128 = 1,
    TEXTSELECT_64 = 2,
    TEXTSELECT_96 = 3,
    TEXTSELECT_ZERE10 = 4,
};

/* dir 0 only asks for the text; -1/+1 one short step, -2/+2 one long step. */
typedef const char *(*guiValueCallback)(guiObject_t *obj, int dir, void *data);
typedef void (*guiSelectCallback)(guiObject_t *obj, void *data);

/* Press states of a selector; bit 7 marks that long-press steps were made. */
enum TextSelectState : u8 {
    TEXTSEL_IDLE = 0,
    TEXTSEL_LEFT = 1,
    TEXTSEL_RIGHT = 2,
    TEXTSEL_CENTER = 4,
    TEXTSEL_LONG = 0x80,
};

/* enable bits of a selector */
constexpr u8 TEXTSEL_CHANGEABLE = 0x01;
constexpr u8 TEXTSEL_PRESSABLE = 0x02;

struct guiTextSelect {
    guiHeader header;
    const ImageMap *button;  /* none for the plate form */
    u8 state;
    TextSelectType type;
    u16 fontColor;
    guiValueCallback ValueCB;
    guiSelectCallback SelectCB;
    void *cb_data;
    LabelDesc desc;
    u8 enable;
};

struct guiRect {
    guiHeader header;
    LabelDesc desc;
    guiButtonCallback CallBack;  /* draws on top of the rectangle */
    const void *cbData;
};

/* Lists */

typedef u8 (*guiScrollbarCallback)(guiObject_t *parent, u8 pos, s8 direction, void *data);

struct guiScrollbar {
    guiHeader header;
    u8 state;
    u8 num_items;
    u8 cur_pos;
    buttonAction_t action;
    guiObject_t *parent;
    guiScrollbarCallback callback;
    void *cb_data;
};

/* Creates the widgets of list row absrow, shown as visible row relrow with
   its top at pixel row y; returns how many of them are selectable. */
typedef int (*guiRowCallback)(int absrow, int relrow, int y, void *data);
/* The widget in column col of visible row relrow (negative: from the right). */
typedef guiObject_t *(*guiGetObjCallback)(int relrow, int col, void *data);
/* How many row units row absrow takes. */
typedef int (*guiSizeCallback)(int absrow, void *data);

struct guiScrollable {
    guiHeader header;
    u8 item_count;
    u8 row_height;
    u8 num_selectable;
    u8 cur_row;
    u8 visible_rows;
    u8 max_visible_rows;
    guiObject_t *head;  /* the shown rows' own list of widgets */
    guiScrollbar scrollbar;
    guiRowCallback row_cb;
    guiGetObjCallback getobj_cb;
    guiSizeCallback size_cb;
    void *cb_data;
};

enum ListBoxType : u8 {
    LISTBOX_ZERE10 = 0,
    LISTBOX_OTHERS = 1,
};

enum ListBoxNavigateKeyType : u8 {
    LISTBOX_KEY_UPDOWN = 0,
    LISTBOX_KEY_RIGHTLEFT = 1,
};

typedef const char *(*guiListStrCallback)(u8 idx, void *data);
typedef void (*guiListSelectCallback)(guiObject_t *obj, u16 selected, void *data);

struct guiListbox {
    guiHeader header;
    LabelDesc desc;
    u8 text_height;
    u8 entries_per_page;
    u8 item_count;
    u8 cur_pos;
    s16 selected;
    guiScrollbar scrollbar;
    guiListStrCallback string_cb;
    guiListSelectCallback select_cb;
    guiListSelectCallback longpress_cb;
    void *cb_data;
    ListBoxType style;
    ListBoxNavigateKeyType key_style;
    buttonAction_t action;
};

/* Graphs, keyboard, dialog, image */

enum BarGraphDirection : u8 {
    BAR_HORIZONTAL = 0,
    BAR_VERTICAL = 1,
    TRIM_HORIZONTAL = 2,
    TRIM_INVHORIZONTAL = 3,
    TRIM_VERTICAL = 4,
};

typedef s32 (*guiBarCallback)(void *data);

struct guiBarGraph {
    guiHeader header;
    s16 min;
    s16 max;
    u8 direction;
    guiBarCallback CallBack;
    void *cb_data;
};

typedef s16 (*guiXYCallback)(s16 xval, void *data);
typedef u8 (*guiPointCallback)(s16 *x, s16 *y, u8 pos, void *data);
typedef u8 (*guiXYTouchCallback)(s16 x, s16 y, void *data);

struct guiXYGraph {
    guiHeader header;
    s16 min_x;
    s16 min_y;
    s16 max_x;
    s16 max_y;
    u16 grid_x;
    u16 grid_y;
    guiXYCallback CallBack;
    guiPointCallback point_cb;
    guiXYTouchCallback touch_cb;
    void *cb_data;
};

enum KeyboardType : u8 {
    KEYBOARD_ALPHA = 0,
    KEYBOARD_NUM = 1,
    KEYBOARD_SPECIAL = 2,
};

/* What one pass over the keys does. */
enum DrawCmds : u8 {
    KB_DRAW = 0,
    KB_COMPARE_AND_PRESS = 1,
    KB_PRESS = 2,
    KB_RELEASE = 3,
};

/* flags of a keyboard */
constexpr u8 KB_FLAG_CAPS = 0x01;
constexpr u8 KB_FLAG_HIGHLIGHT = 0x02;

typedef void (*guiKeyboardCallback)(guiObject_t *obj, void *data);

struct guiKeyboard {
    guiHeader header;
    u8 last_row;
    u8 last_col;
    u8 lastchar;
    char *text;      /* the caller's buffer */
    s32 max_size;    /* longest text, or largest number */
    u8 flags;
    KeyboardType type;
    buttonAction_t action;
    guiKeyboardCallback CallBack;
    void *cb_data;   /* points to an int: 1 after DONE, 0 after EXIT */
};

enum DialogType : u8 {
    dtOk = 0,
    dtCancel = 1,
    dtOkCancel = 2,
    dtNone = 3,
};

typedef const char *(*guiDialogStrCallback)(guiObject_t *obj, void *data);
typedef void (*guiDialogCallback)(u8 state, void *data);

struct guiDialog {
    guiHeader header;
    guiBox txtbox;  /* where the text was last drawn */
    guiButton but1;
    guiButton but2;
    const char *title;
    guiDialogStrCallback string_cb;
    guiDialogCallback CallBack;
    void *cbData;   /* the fixed text itself when there is no text callback */
};

struct guiImage {
    guiHeader header;
    const char *file;
    u16 x_off;
    u16 y_off;
    u32 crc;  /* of the path text */
    guiPressCallback callback;
    const void *cb_data;
};

/* The one dialog record that can open over any page. */
struct dialog_obj {
    guiDialog dialog;
};

/* Union membership and zeroing of widget records need plain types. */
template <typename T>
constexpr bool GUI_IsPlainRecord = std::is_standard_layout_v<T> && std::is_trivial_v<T>;
static_assert(GUI_IsPlainRecord<guiLabel> && GUI_IsPlainRecord<guiButton> && GUI_IsPlainRecord<guiTextSelect> &&
                  GUI_IsPlainRecord<guiRect> && GUI_IsPlainRecord<guiScrollbar> &&
                  GUI_IsPlainRecord<guiScrollable> && GUI_IsPlainRecord<guiListbox> &&
                  GUI_IsPlainRecord<guiBarGraph> && GUI_IsPlainRecord<guiXYGraph> &&
                  GUI_IsPlainRecord<guiKeyboard> && GUI_IsPlainRecord<guiDialog> && GUI_IsPlainRecord<guiImage>,
              "widget records are plain records");

/* Core state (gui/gui) */
extern guiObject_t *objHEAD;
extern guiObject_t *objSELECTED;
extern guiObject_t *objTOUCHED;
extern guiObject_t *objDIALOG;
extern guiObject_t *objModalButton;
extern u8 FullRedraw;  /* 0: dirty objects only; 1: all unless a dialog is open; 2: all */

/* Object list */
void connect_object(guiObject_t *obj);
void GUI_RemoveObj(guiObject_t *obj);
void GUI_RemoveAllObjects(void);
void GUI_RemoveHierObjects(guiObject_t *obj);
int GUI_IsEmpty(void);
void GUI_GetSize(guiObject_t *obj, int *width, int *height);

/* Drawing */
void GUI_DrawScreen(void);
void GUI_RefreshScreen(void);
void GUI_DrawObject(guiObject_t *obj);
void GUI_DrawObjects(void);
void GUI_DrawBackground(u16 x, u16 y, u16 w, u16 h);
void GUI_HideObjects(guiObject_t *headObj, guiObject_t *modalObj);
void _GUI_Redraw(guiObject_t *obj);
inline void GUI_Redraw(guiObject_t *obj) { _GUI_Redraw(obj); }
template <typename T>
inline void GUI_Redraw(T *widget) { _GUI_Redraw(&widget->header); }
void GUI_RedrawAllObjects(void);
u8 GUI_ObjectNeedsRedraw(guiObject_t *obj);
void GUI_SetHidden(guiObject_t *obj, u8 state);
u8 GUI_IsHidden(guiObject_t *obj);
void GUI_DrawImageHelper(u16 x, u16 y, const ImageMap *map, u8 idx);

/* Selection */
guiObject_t *GUI_GetSelected(void);
void GUI_SetSelected(guiObject_t *obj);
void GUI_SetSelectable(guiObject_t *obj, u8 selectable);
u8 GUI_IsSelectable(guiObject_t *obj);
void GUI_Select1stSelectableObj(void);
void GUI_SelectionNotify(void (*notify_cb)(guiObject_t *obj));
guiObject_t *GUI_GetNextSelectable(guiObject_t *origObj);
guiObject_t *GUI_GetPrevSelectable(guiObject_t *origObj);

/* Keys and modality */
void GUI_HandleButtons(u8 enable);
void GUI_HandleModalButtons(u8 enable);
guiObject_t *GUI_IsModal(void);
u8 GUI_CheckTouch(struct touch *coords, u8 long_press);
void GUI_TouchRelease(void);
/* A point inside the box, both far edges included. */
u8 coords_in_box(const guiBox *box, const struct touch *coords);

/* Labels (gui/label) */
/* The colour of LABEL_BLINK texts, shared by all of them and inverted at
   every draw of one (starts at 0xffff, so the first draw is dark). */
extern u16 blink_fontcolor;
guiObject_t *GUI_CreateLabelBox(guiLabel *label, u16 x, u16 y, u16 width, u16 height, const LabelDesc *desc,
                                guiStrCallback strCallback, guiPressCallback pressCallback, const void *data);
void GUI_SetLabelDesc(guiLabel *label, const LabelDesc *desc);
void GUI_DrawLabel(guiObject_t *obj);
void GUI_DrawLabelHelper(u16 x, u16 y, u16 w, u16 h, const char *str, const LabelDesc *desc, u8 is_selected);
/* As GUI_DrawLabelHelper, but nothing reaches past the box: the looks that
   grow to a larger text keep to the box and the text is cut at its edges
   (a width or height of 0 still takes the text's; an underline keeps its
   line on the row below). Widgets draw their text with it. */
void GUI_DrawLabelInBox(u16 x, u16 y, u16 w, u16 h, const char *str, const LabelDesc *desc, u8 is_selected);
u8 GUI_TouchLabel(guiObject_t *obj, struct touch *coords, s8 press_type);

/* Buttons (gui/button) */
guiObject_t *GUI_CreateButton(guiButton *button, u16 x, u16 y, ButtonType type, guiStrCallback strCallback,
                              u16 fontColor, guiButtonCallback CallBack, const void *cb_data);
guiObject_t *GUI_CreateButtonPlateText(guiButton *button, u16 x, u16 y, u16 width, u16 height,
                                       const LabelDesc *desc, guiStrCallback strCallback, u16 fontColor,
                                       guiButtonCallback CallBack, const void *cb_data);
u16 GUI_ButtonWidth(ButtonType type);
u16 GUI_ButtonHeight(ButtonType type);
void GUI_ButtonEnable(guiObject_t *obj, u8 enable);
u8 GUI_IsButtonEnabled(guiObject_t *obj);
void GUI_DrawButton(guiObject_t *obj);

/* Text selectors (gui/textsel) */
guiObject_t *GUI_CreateTextSelectPlate(guiTextSelect *select, u16 x, u16 y, u16 width, u16 height,
                                       const LabelDesc *desc, guiSelectCallback select_cb,
                                       guiValueCallback value_cb, void *cb_data);
void GUI_TextSelectEnablePress(guiTextSelect *select, u8 enable);
void GUI_TextSelectEnable(guiTextSelect *select, u8 enable);
u8 GUI_IsTextSelectEnabled(guiObject_t *obj);
void GUI_PressTextSelect(guiObject_t *obj, u32 button, u8 press_type);
u8 GUI_TouchTextSelect(guiObject_t *obj, struct touch *coords, s8 press_type);
void GUI_DrawTextSelect(guiObject_t *obj);
s32 GUI_TextSelectHelper(s32 value, s32 min, s32 max, s8 dir, u32 shortstep, u32 longstep, u8 *changed);

/* Rectangles (gui/rect) */
guiObject_t *GUI_CreateRect(guiRect *rect, u16 x, u16 y, u16 width, u16 height, const LabelDesc *desc);
guiObject_t *GUI_CreateRectCB(guiRect *rect, u16 x, u16 y, u16 width, u16 height, const LabelDesc *desc,
                              guiButtonCallback CallBack, const void *cbData);
void GUI_DrawRect(guiObject_t *obj);

/* Scrollables (gui/scrollable) */
guiObject_t *GUI_CreateScrollable(guiScrollable *scrollable, u16 x, u16 y, u16 width, u16 height, u8 row_height,
                                  u8 item_count, guiRowCallback row_cb, guiGetObjCallback getobj_cb,
                                  guiSizeCallback size_cb, void *data);
void GUI_DrawScrollable(guiObject_t *obj);
void GUI_RemoveScrollableObjs(guiObject_t *obj);
guiObject_t *GUI_ScrollableGetNextSelectable(guiScrollable *scrollable, guiObject_t *obj);
guiObject_t *GUI_ScrollableGetPrevSelectable(guiScrollable *scrollable, guiObject_t *obj);
guiScrollable *GUI_FindScrollableParent(guiObject_t *obj);
guiObject_t *GUI_GetScrollableObj(guiScrollable *scrollable, int row, int col);
guiObject_t *GUI_ShowScrollableRowCol(guiScrollable *scrollable, int absrow, int col);
guiObject_t *GUI_ShowScrollableRowOffset(guiScrollable *scrollable, u16 row_idx);
u16 GUI_ScrollableGetObjRowOffset(guiScrollable *scrollable, guiObject_t *obj);
int GUI_ScrollableCurrentRow(guiScrollable *scrollable);
int GUI_ScrollableVisibleRows(guiScrollable *scrollable);
/* Refreshes the shown rows of a scrollable like the page's own list. */
void GUI_RefreshScrollable(guiScrollable *scrollable);

/* Scroll bars (gui/scrollbar) */
guiObject_t *GUI_CreateScrollbar(guiScrollbar *scrollbar, u16 x, u16 y, u16 height, u8 num_items,
                                 guiObject_t *parent, guiScrollbarCallback callback, void *data);
void GUI_SetScrollbar(guiScrollbar *scrollbar, u8 pos);
u8 GUI_GetScrollbarNumItems(guiScrollbar *scrollbar);
void GUI_DrawScrollbar(guiObject_t *obj);
u8 GUI_TouchScrollbar(guiObject_t *obj, struct touch *coords, s8 press_type);
void GUI_RemoveScrollbar(guiObject_t *obj);

/* List boxes (gui/listbox) */
guiObject_t *GUI_CreateListBoxPlateText(guiListbox *listbox, u16 x, u16 y, u16 width, u16 height, u8 item_count,
                                        s16 selected, const LabelDesc *desc, ListBoxNavigateKeyType keyType,
                                        guiListStrCallback string_cb, guiListSelectCallback select_cb,
                                        guiListSelectCallback longpress_cb, void *cb_data);
guiObject_t *GUI_CreateListBox(guiListbox *listbox, u16 x, u16 y, u16 width, u16 height, u8 item_count,
                               s16 selected, guiListStrCallback string_cb, guiListSelectCallback select_cb,
                               guiListSelectCallback longpress_cb, void *cb_data);
void GUI_ListBoxSelect(guiListbox *listbox, u16 selected);
void GUI_DrawListbox(guiObject_t *obj, u8 redraw_all);
u8 GUI_TouchListbox(guiObject_t *obj, struct touch *coords, s8 press_type);
void GUI_RemoveListbox(guiObject_t *obj);

/* Bar graphs (gui/bargraph) */
guiObject_t *GUI_CreateBarGraph(guiBarGraph *graph, u16 x, u16 y, u16 width, u16 height, s16 min, s16 max,
                                u8 direction, guiBarCallback CallBack, void *cb_data);
void GUI_DrawBarGraph(guiObject_t *obj);

/* Curve graphs (gui/xygraph) */
guiObject_t *GUI_CreateXYGraph(guiXYGraph *graph, u16 x, u16 y, u16 width, u16 height, s16 min_x, s16 min_y,
                               s16 max_x, s16 max_y, u16 gridx, u16 gridy, guiXYCallback CallBack,
                               guiPointCallback point_cb, guiXYTouchCallback touch_cb, void *cb_data);
void GUI_DrawXYGraph(guiObject_t *obj);
u8 GUI_TouchXYGraph(guiObject_t *obj, struct touch *coords, u8 long_press);

/* Keyboard (gui/keyboard) */
guiObject_t *GUI_CreateKeyboard(guiKeyboard *keyboard, KeyboardType type, char *text, s32 max_size,
                                guiKeyboardCallback CallBack, void *cb_data);
void GUI_DrawKeyboard(guiObject_t *obj);
u8 GUI_TouchKeyboard(guiObject_t *obj, struct touch *coords, s8 press_type);
void GUI_RemoveKeyboard(guiObject_t *obj);

/* Dialogs (gui/dialog) */
guiObject_t *GUI_CreateDialog(guiDialog *dialog, u16 x, u16 y, u16 width, u16 height, const char *title,
                              guiDialogStrCallback string_cb, guiDialogCallback CallBack, DialogType dgType,
                              void *data);
void GUI_DrawDialog(guiObject_t *obj);
void GUI_DialogDrawBackground(u16 x, u16 y, u16 w, u16 h);
void DialogClose(guiDialog *dialog, u8 state);
/* The dialog's clean-up when it is removed (modal keys off, everything after it removed). */
void GUI_RemoveDialog(guiObject_t *obj);

/* Images (gui/image) */
guiObject_t *GUI_CreateImageOffset(guiImage *image, u16 x, u16 y, u16 width, u16 height, u16 x_off, u16 y_off,
                                   const char *file, guiPressCallback CallBack, const void *cb_data);
inline guiObject_t *GUI_CreateImage(guiImage *image, u16 x, u16 y, u16 w, u16 h, const char *file)
{
    return GUI_CreateImageOffset(image, x, y, w, h, 0, 0, file, nullptr, nullptr);
}
void GUI_DrawImage(guiObject_t *obj);
u8 GUI_TouchImage(guiObject_t *obj, struct touch *coords, s8 press_type);
void GUI_ChangeImage(guiImage *image, const char *file, u16 x_off, u16 y_off);
void GUI_ReplaceImage(guiImage *image, const char *file, u16 x_off, u16 y_off);

#endif
