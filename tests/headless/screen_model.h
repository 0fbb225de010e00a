/* The test side's view of the screen: the live widgets in list order (a
   scrollable followed by its shown rows) with their state and their text. */
#ifndef VELMORA_SCREEN_MODEL_H
#define VELMORA_SCREEN_MODEL_H

#include <string>
#include <vector>

#include "gui/gui.h"

struct ScreenObject {
    const guiObject_t *obj;
    GUIType type;
    guiBox box;
    bool hidden;
    bool selected;    /* it is objSELECTED */
    bool selectable;
    bool dirty;
    /* a row widget: its scrollable and the list row it shows (else none, -1) */
    const guiScrollable *scrollable;
    int row;
    /* label, button and dialog: its text; text selector: its value text;
       list box: the shown entries, one a line; others: empty */
    std::string text;
    /* list box only: the shown entries and the selected entry's index */
    std::vector<std::string> entries;
    int list_selected;
};

/* Every live object, in list order; a scrollable is followed by the
   widgets of its shown rows, in order. */
std::vector<ScreenObject> SCREEN_Walk(void);
/* The selected object as the last walk (made now) sees it, or none. The
   pointer is valid until the next SCREEN_ call. */
const ScreenObject *SCREEN_Selected(void);
/* The first object whose text is text, or none (valid as above). */
const ScreenObject *SCREEN_Find(const std::string &text);
/* The widgets of list row `row` of the first scrollable that shows it,
   in creation order. */
std::vector<ScreenObject> SCREEN_Row(int row);
/* The texts of those widgets, in the same order. */
std::vector<std::string> SCREEN_RowTexts(int row);
/* The selected object's text, or "<nothing selected>". */
std::string SCREEN_SelectedText(void);
/* The text of the shown object whose box starts at (x, y), or "<none>". */
std::string SCREEN_TextAt(int x, int y);
/* One line per object, for failure messages. */
std::string SCREEN_Describe(void);
const char *SCREEN_TypeName(GUIType type);

#endif
