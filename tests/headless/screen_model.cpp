/* The test side's view of the screen: a walk of the live widgets and of the
   shown rows of each scrollable, with each widget's state and its text. */
#include "screen_model.h"

#include <cstdio>

namespace {

// Owns the objects that SCREEN_Selected and SCREEN_Find point into. find_in_walk replaces it on a
// new search, so a pointer from an earlier search must not be kept past the next one.
std::vector<ScreenObject> last_walk;

// Turns a null text into an empty string, since a std::string must not be built from a null
// pointer.
std::string text_of(const char *str)
{
    return str ? std::string(str) : std::string();
}

/* The list row a row widget shows: the last shown row whose top is at or
   above the widget's top. */
int row_of(const guiScrollable *scrollable, const guiObject_t *obj)
{
    // Starts on the first shown row, so a widget that lies above every row top still gets a row.
    // With cur_row 2, a top of 10, row_height 12 and rows of one unit, the tops are 10, 22 and 34:
    // a widget at y 24 passes 10 and 22, stops at 34 and belongs to row 3.
    int row = scrollable->cur_row;
    int top = scrollable->header.box.y;
    for (int r = 0; r < scrollable->visible_rows; r++) {
        const int absrow = scrollable->cur_row + r;
        if (top > obj->box.y)
            break;
        row = absrow;
        // A row may be several units high, and size_cb is asked by absolute row number, not by
        // place on the screen. Without size_cb a row is one unit.
        const int units = scrollable->size_cb ? scrollable->size_cb(absrow, scrollable->cb_data) : 1;
        top += units * scrollable->row_height;
    }
    return row;
}

ScreenObject describe(guiObject_t *obj, const guiScrollable *scrollable)
{
    ScreenObject s{};
    s.obj = obj;
    s.type = obj->Type;
    s.box = obj->box;
    s.hidden = obj->flags & OBJ_HIDDEN;
    s.selected = obj == objSELECTED;
    s.selectable = obj->flags & OBJ_SELECTABLE;
    s.dirty = obj->flags & OBJ_DIRTY;
    s.scrollable = scrollable;
    // A widget outside any scrollable has no list row; -1 keeps it apart from row 0.
    s.row = scrollable ? row_of(scrollable, obj) : -1;
    s.list_selected = -1;
    switch (obj->Type) {
    case Label: {
        const guiLabel *label = reinterpret_cast<const guiLabel *>(obj);
        // With a callback cb_data is the callback's argument; without one it is the text itself.
        // Buttons and dialogs follow the same rule.
        s.text = text_of(label->strCallback ? label->strCallback(obj, label->cb_data)
                                            : static_cast<const char *>(label->cb_data));
        break;
    }
    case Button: {
        const guiButton *button = reinterpret_cast<const guiButton *>(obj);
        s.text = text_of(button->strCallback ? button->strCallback(obj, button->cb_data)
                                             : static_cast<const char *>(button->cb_data));
        break;
    }
    case TextSelect: {
        const guiTextSelect *select = reinterpret_cast<const guiTextSelect *>(obj);
        // Unlike a label, a selector without its callback keeps an empty text: cb_data is not read
        // as a string here.
        if (select->ValueCB)
            s.text = text_of(select->ValueCB(obj, 0, select->cb_data));
        break;
    }
    case Listbox: {
        const guiListbox *listbox = reinterpret_cast<const guiListbox *>(obj);
        s.list_selected = listbox->selected;
        for (int i = 0; i < listbox->entries_per_page; i++) {
            // Entries are read from the top of the shown page, and a short last page ends early:
            // with 10 items, cur_pos 8 and 5 entries a page, entries 8 and 9 are taken.
            const int idx = listbox->cur_pos + i;
            if (idx >= listbox->item_count || !listbox->string_cb)
                break;
            s.entries.push_back(text_of(listbox->string_cb(static_cast<u8>(idx), listbox->cb_data)));
            s.text += (i ? "\n" : "") + s.entries.back();
        }
        break;
    }
    case Dialog: {
        const guiDialog *dialog = reinterpret_cast<const guiDialog *>(obj);
        s.text = text_of(dialog->string_cb ? dialog->string_cb(obj, dialog->cbData)
                                           : static_cast<const char *>(dialog->cbData));
        break;
    }
    default:
        break;
    }
    return s;
}

// A plain function pointer takes lambdas without captures, so the value looked for travels beside
// it in what.
const ScreenObject *find_in_walk(bool (*match)(const ScreenObject &, const void *), const void *what)
{
    // The walk is stored before the search, so that the returned pointer outlives this call.
    last_walk = SCREEN_Walk();
    for (const ScreenObject &s : last_walk)
        if (match(s, what))
            return &s;
    return nullptr;
}

} // namespace

std::vector<ScreenObject> SCREEN_Walk(void)
{
    std::vector<ScreenObject> walk;
    for (guiObject_t *obj = objHEAD; obj; obj = obj->next) {
        walk.push_back(describe(obj, nullptr));
        if (obj->Type != Scrollable)
            continue;
        const guiScrollable *scrollable = reinterpret_cast<const guiScrollable *>(obj);
        // Row widgets hang on the scrollable's own list. They are described with their owner, from
        // which their row is worked out, and are not opened further.
        for (guiObject_t *row = scrollable->head; row; row = row->next)
            walk.push_back(describe(row, scrollable));
    }
    return walk;
}

const ScreenObject *SCREEN_Selected(void)
{
    return find_in_walk([](const ScreenObject &s, const void *) { return s.selected; }, nullptr);
}

const ScreenObject *SCREEN_Find(const std::string &text)
{
    // The whole text must match, and hidden objects count too, unlike in SCREEN_TextAt. The
    // address of text is used during this call and not kept.
    return find_in_walk([](const ScreenObject &s, const void *what) { return s.text == *static_cast<const std::string *>(what); },
                        &text);
}

std::vector<std::string> SCREEN_RowTexts(int row)
{
    std::vector<std::string> texts;
    for (const ScreenObject &s : SCREEN_Row(row))
        texts.push_back(s.text);
    return texts;
}

std::string SCREEN_SelectedText(void)
{
    const ScreenObject *s = SCREEN_Selected();
    return s ? s->text : "<nothing selected>";
}

std::string SCREEN_TextAt(int x, int y)
{
    // The corner must match exactly. Where shown objects share a corner the first in walk order
    // wins, so a scrollable comes before its own row widgets.
    for (const ScreenObject &s : SCREEN_Walk())
        if (s.box.x == x && s.box.y == y && !s.hidden)
            return s.text;
    return "<none>";
}

std::vector<ScreenObject> SCREEN_Row(int row)
{
    std::vector<ScreenObject> widgets;
    const guiScrollable *owner = nullptr;
    for (const ScreenObject &s : SCREEN_Walk()) {
        // Two scrollables may both show a row of this number. The first match fixes the owner, and
        // the widgets of the others are then passed over.
        if (!s.scrollable || s.row != row || (owner && s.scrollable != owner))
            continue;
        owner = s.scrollable;
        widgets.push_back(s);
    }
    return widgets;
}

const char *SCREEN_TypeName(GUIType type)
{
    // Indexed by GUIType, so the order must follow the enum. The assertion below catches a wrong
    // count, but not two names swapped.
    static const char *const names[] = {"Unknown", "Button",    "Label",    "Image",     "CheckBox",
                                        "Dropdown", "Dialog",   "XYGraph",  "BarGraph",  "TextSelect",
                                        "Listbox", "Keyboard",  "Scrollbar", "Scrollable", "Rect"};
    static_assert(sizeof names / sizeof names[0] == Rect + 1, "a name for every type");
    return type <= Rect ? names[type] : "?";
}

/* e.g. `  row 3 Label      ( 0,10 124x12) S s . d "Timers"` */
std::string SCREEN_Describe(void)
{
    std::string out;
    for (const ScreenObject &s : SCREEN_Walk()) {
        // Holds the columns of bounded width; the text is appended to out separately, so a long
        // one is not cut.
        char line[96];
        snprintf(line, sizeof line, "%s%-10s (%3u,%2u %3ux%-2u) %c %c %c %c", s.scrollable ? "  " : "",
                 SCREEN_TypeName(s.type), s.box.x, s.box.y, s.box.width, s.box.height, s.selected ? 'S' : '.',
                 s.selectable ? 's' : '.', s.hidden ? 'H' : '.', s.dirty ? 'd' : '.');
        out += line;
        if (s.scrollable)
            out += " row " + std::to_string(s.row);
        if (s.type == Listbox)
            out += " selected " + std::to_string(s.list_selected);
        std::string text = s.text;
        // The entries of a list box are joined by newlines. Replacing them keeps an object on one
        // line: entries A and B print as "A|B".
        for (char &c : text)
            if (c == '\n')
                c = '|';
        if (!text.empty())
            out += " \"" + text + "\"";
        out += '\n';
    }
    return out;
}
