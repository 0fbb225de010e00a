/* The model chooser: lists the model files, templates, icons or layouts
   and applies the one chosen (load, copy to, template, icon, layout). */
#include <cstring>
#include <strings.h>

#include "config/language.h"
#include "config/model.h"
#include "pages/128x64x1/page_list.h"
#include "pages/128x64x1/pages.h"
#include "pages/common/_dialogs.h"
#include "pages/common/_model_files.h"
#include "target.h"
#include "target/zud_orov10/capabilities.h"

namespace {

// Lets the user pick one file from a numbered list and applies it to the model, holding the screen
// as a modal chooser meanwhile. MODELPage_ShowLoadSave stores the mode and the caller's return
// function in the page state before it builds the list box or the icon selector, because their
// callbacks read that state. A row's text and its choice must turn the entry number into a file in
// the same way, or the user gets another file than the one shown. Both a choice and EXIT end in
// close_chooser, which calls the return function.
auto &gui = gui_objs.u.loadsave;
auto &mp = pagemem.u.loadsave_page;

// The values are the plain numbers callers pass as loadsave: the model page hands over its file
// operation (0 to 2) or 3 for the icon, so renumbering here must be matched there.
enum Mode : u8 {
    MODE_LOAD = 0,
    MODE_COPY = 1,
    MODE_TEMPLATE = 2,
    MODE_ICON = 3,
    MODE_LAYOUT = 4,
};

constexpr char LAYOUT_DIR[] = "layout/";
constexpr char DEFAULT_LAYOUT[] = "default.ini";

static_assert(sizeof mp.iconpath == MODEL_NAME_LEN, "the previewed icon is a model icon path");
static_assert(TEMPSTRING_SIZE > 2 * MODEL_NAME_LEN + 32, "a row text fits the scratch text");

/* The model number of list entry idx (counted from 0). */
u8 model_of_entry(int idx)
{
    // In layout mode the model rows follow the layout files: with 3 layouts, entry 3 is model 3 -
    // 3 + 1 = 1. In the other modes entry 0 is model 1.
    return static_cast<u8>(mp.mode == MODE_LAYOUT ? idx - mp.num_layouts + 1 : idx + 1);
}

/* The row text of model num: its own name for the current model. */
const char *model_text(u8 num, const char *prefix)
{
    // The current model is described from memory, not from its file, because the file does not yet
    // hold unsaved changes such as a new name.
    if (num == CONFIG_GetCurrentModel()) {
        tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%s%d: %s%s", prefix, num, Model.name,
                     CONFIG_IsModelChanged() ? _tr(" (unsaved)") : "");
        return tempstring;
    }
    char file[MODEL_FILE_LEN];
    get_model_file(file, sizeof file, num);
    ModelFileInfo info;
    MODELFILE_ReadInfo(file, &info);
    const char *name = info.name[0] ? info.name : info.tmpl;
    if (name[0])
        tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%s%d: %s", prefix, num, name);
    else
        tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%s%d: NONE", prefix, num);
    return tempstring;
}

/* A template is shown by its label, else by its name. */
const char *template_text(int idx)
{
    char entry[FS_NAME_SIZE] = "";
    char path[FS_PATH_SIZE];
    ModelFileInfo info;
    MODELFILE_ListDir(MODELFILE_TEMPLATES, idx, entry);
    tfp_snprintf(path, sizeof path, "template/%s", entry);
    MODELFILE_ReadInfo(path, &info);
    /* the file's own text, shown through _tr: a language file may carry it */
    const char *label = info.tmpl[0] ? info.tmpl : info.name;
    tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%d: %s", idx + 1, _tr(label));
    return tempstring;
}

const char *list_text(u8 idx, void *)
{
    switch (mp.mode) {
    case MODE_TEMPLATE:
        return template_text(idx);
    case MODE_LAYOUT:
        // Rows below num_layouts are layout files. The rest are models, marked "(M)" because the
        // layout is then taken from a model file.
        if (idx < mp.num_layouts) {
            MODELFILE_ListDir(MODELFILE_LAYOUTS, idx, tempstring);
            return tempstring;
        }
        return model_text(model_of_entry(idx), "(M) ");
    default:
        return model_text(model_of_entry(idx), "");
    }
}

/* Unregisters everything and hands back to the page that opened the chooser. */
void close_chooser(void)
{
    // The modal flag goes first, since PAGE_ChangeByID refuses any page change while it is set.
    // The return function is called without a null check, so the opener must supply one.
    PAGE_SetModal(0);
    PAGE_RemoveAllObjects();
    mp.return_page(-1);
}

// Both kinds of entry are reduced to one path for CONFIG_ReadLayout: "layout/default.ini" for a
// layout file, or the model's own file.
void apply_layout(int idx)
{
    char path[FS_PATH_SIZE];
    if (idx < mp.num_layouts) {
        char entry[FS_NAME_SIZE] = "";
        MODELFILE_ListDir(MODELFILE_LAYOUTS, idx, entry);
        tfp_snprintf(path, sizeof path, "%s%s", LAYOUT_DIR, entry);
    } else {
        get_model_file(path, sizeof path, model_of_entry(idx));
    }
    CONFIG_ReadLayout(path);
}

/* ENTER on an entry of the list box. */
void choose_entry(guiObject_t *, u16, void *)
{
    const int idx = gui.list.selected;
    // The selection is -1 when nothing was pre-selected, as in copy and template mode, and ENTER
    // then leaves the chooser open.
    if (idx < 0 || idx >= mp.total)
        return;
    bool copy_failed = false;
    switch (mp.mode) {
    case MODE_LOAD:
        MODELFILE_LoadFromList(model_of_entry(idx));
        break;
    case MODE_COPY:
        copy_failed = !MODELFILE_CopyTo(model_of_entry(idx));
        break;
    case MODE_TEMPLATE: {
        char entry[FS_NAME_SIZE] = "";
        // MODELFILE_ListDir's result is used as the number of files, so the entry exists only if
        // that number is above idx. Otherwise no template is read.
        if (MODELFILE_ListDir(MODELFILE_TEMPLATES, idx, entry) > idx)
            CONFIG_ReadTemplate(entry);
        break;
    }
    case MODE_LAYOUT:
        apply_layout(idx);
        break;
    default:
        break;
    }
    close_chooser();
    // The warning waits until the chooser has closed, because close_chooser removes all objects
    // and the opener then builds its own.
    if (copy_failed)
        PAGE_ShowWarning(nullptr, _tr("The model could not\nbe written"));
}

/* The icon path of icon entry idx (0: the model type's default icon). */
void set_icon_path(int idx)
{
    char entry[FS_NAME_SIZE] = "";
    // Entry 0 is "Default", so icon entry n is file n - 1: entry 3 reads file 2 and needs at least
    // 3 files. If the file is gone or its name does not parse, the type's default icon is shown
    // instead.
    if (idx > 0 && MODELFILE_ListDir(MODELFILE_ICONS, idx - 1, entry) >= idx &&
        CONFIG_ParseIconName(mp.iconpath, entry))
        return;
    tfp_snprintf(mp.iconpath, sizeof mp.iconpath, "%s", CONFIG_GetIcon(static_cast<enum ModelType>(mp.modeltype)));
}

const char *icon_text(guiObject_t *, int dir, void *)
{
    u8 changed = 0;
    mp.selected = static_cast<s16>(GUI_TextSelectHelper(mp.selected, 0, mp.total - 1, static_cast<s8>(dir), 1, 1,
                                                        &changed));
    // The preview is renewed only when the selection moved. The path must be rewritten before
    // GUI_ReplaceImage is given it.
    if (changed) {
        set_icon_path(mp.selected);
        GUI_ReplaceImage(&gui.image, mp.iconpath, 0, 0);
    }
    if (mp.selected == 0)
        return _tr("Default");
    MODELFILE_ListDir(MODELFILE_ICONS, mp.selected - 1, tempstring);
    return tempstring;
}

/* ENTER on the icon selector: "Default" clears the model's icon. */
void choose_icon(guiObject_t *, void *)
{
    char entry[FS_NAME_SIZE] = "";
    if (mp.selected == 0)
        Model.icon[0] = '\0';
    else if (MODELFILE_ListDir(MODELFILE_ICONS, mp.selected - 1, entry) >= mp.selected)
        CONFIG_ParseIconName(Model.icon, entry);
    close_chooser();
}

/* The icon entry of the model's icon: 0 ("Default") when it has none or
   it is not listed. */
s16 current_icon_entry(void)
{
    if (Model.icon[0] == '\0')
        return 0;
    // Skips the directory part of the stored path, because the listing gives bare file names. The
    // comparison ignores case.
    const char *file = Model.icon + ICON_DIR_LEN;
    char entry[FS_NAME_SIZE];
    // mp.total counts "Default" as well, so a total of 5 means files 0 to 3. It must therefore be
    // set before this search.
    for (int i = 0; i + 1 < mp.total; i++)
        if (MODELFILE_ListDir(MODELFILE_ICONS, i, entry) > i && strcasecmp(entry, file) == 0)
            return static_cast<s16>(i + 1);
    return 0;
}

void show_icons(void)
{
    // The order matters: set_icon_path needs the type for its default icon, and current_icon_entry
    // needs the total.
    mp.modeltype = static_cast<u8>(Model.type);
    mp.total = static_cast<u8>(1 + MODELFILE_ListDir(MODELFILE_ICONS, -1, nullptr));
    mp.selected = current_icon_entry();
    set_icon_path(mp.selected);
    const LabelDesc style = PAGE_TextStyle(LABEL_CENTER);
    GUI_CreateTextSelectPlate(&gui.select, 10, 13, 108, 12, &style, choose_icon, icon_text, nullptr);
    GUI_CreateImage(&gui.image, 46, 27, 52, 36, mp.iconpath);
    GUI_SetSelected(&gui.select.header);
}

u8 action_cb(u32 buttons, u8 flags, void *)
{
    // A release is reported as handled but does nothing, so letting go of the key that opened the
    // chooser has no effect on it.
    if (flags & BUTTON_RELEASE)
        return 1;
    if ((buttons & BUTTON_MASK(BUT_EXIT)) || mp.mode == MODE_LAYOUT) {
        close_chooser();
        return 1;
    }
    return 0;
}

/* The entry pre-selected: the current model in mode 0 when it is listed,
   "default.ini" in mode 4, none otherwise. */
s16 first_selection(void)
{
    if (mp.mode == MODE_LOAD) {
        const int cur = CONFIG_GetCurrentModel();
        // Model numbers start at 1 and entries at 0, so model 3 selects entry 2. A number outside
        // the list gives no selection.
        return static_cast<s16>(cur >= 1 && cur <= mp.total ? cur - 1 : -1);
    }
    if (mp.mode == MODE_LAYOUT) {
        char entry[FS_NAME_SIZE];
        for (int i = 0; i < mp.num_layouts; i++)
            if (MODELFILE_ListDir(MODELFILE_LAYOUTS, i, entry) > i && strcmp(entry, DEFAULT_LAYOUT) == 0)
                return static_cast<s16>(i);
    }
    return -1;
}

void show_list(void)
{
    switch (mp.mode) {
    case MODE_TEMPLATE:
        mp.total = static_cast<u8>(MODELFILE_ListDir(MODELFILE_TEMPLATES, -1, nullptr));
        break;
    case MODE_LAYOUT:
        // The layout count is stored on its own because it splits the list: 3 layouts and 20
        // models give 23 entries, with models from entry 3. first_selection also relies on the
        // counts set here.
        mp.num_layouts = static_cast<u8>(MODELFILE_ListDir(MODELFILE_LAYOUTS, -1, nullptr));
        mp.total = static_cast<u8>(mp.num_layouts + MODELFILE_CountModels());
        break;
    default:
        mp.total = static_cast<u8>(MODELFILE_CountModels());
        break;
    }
    const LabelDesc style = PAGE_TextStyle(LABEL_LEFT);
    GUI_CreateListBoxPlateText(&gui.list, 0, LIST_TOP, LIST_WIDTH, LIST_HEIGHT, mp.total, first_selection(), &style,
                               LISTBOX_KEY_UPDOWN, list_text, nullptr, choose_entry, nullptr);
    GUI_SetSelected(&gui.list.header);
}

} // namespace

// Takes the screen without going through PAGE_ChangeByID, so the opener's exit function is not
// called and it must save its own state first. The modal flag blocks page changes until
// close_chooser clears it.
void MODELPage_ShowLoadSave(int loadsave, void (*return_page)(int page))
{
    PAGE_RemoveAllObjects();
    PAGE_SetModal(1);
    PAGE_SetActionCB(action_cb);
    mp.mode = static_cast<u8>(loadsave);
    mp.return_page = return_page;
    mp.total = 0;
    mp.num_layouts = 0;
    mp.selected = 0;
    PAGE_ShowHeader(loadsave == MODE_COPY ? _tr("Press ENT to copy to") : _tr("Press ENT to load"));
    if (loadsave == MODE_ICON)
        show_icons();
    else
        show_list();
}
