/* The model chooser: lists the model files, templates, icons or layouts
   and applies the one chosen (load, copy to, template, icon, layout). */
#include <cstring>

#include "config/language.h"
#include "config/model.h"
#include "pages/128x64x1/pages.h"
#include "pages/common/_dialogs.h"
#include "pages/common/_model_files.h"
#include "target.h"
#include "target/zud_orov10/capabilities.h"

namespace {

auto &gui = gui_objs.u.loadsave;
auto &mp = pagemem.u.loadsave_page;

enum Mode : u8 {
    MODE_LOAD = 0,
    MODE_COPY = 1,
    MODE_TEMPLATE = 2,
    MODE_ICON = 3,
    MODE_LAYOUT = 4,
};

constexpr char LAYOUT_DIR[] = "layout/";
constexpr char DEFAULT_LAYOUT[] = "default.ini";
constexpr int PATH_SIZE = 32;

static_assert(sizeof mp.iconpath == MODEL_NAME_LEN, "the previewed icon is a model icon path");
static_assert(TEMPSTRING_SIZE > 2 * MODEL_NAME_LEN + 32, "a row text fits the scratch text");

/* The model number of list entry idx (counted from 0). */
u8 model_of_entry(int idx)
{
    return static_cast<u8>(mp.mode == MODE_LAYOUT ? idx - mp.num_layouts + 1 : idx + 1);
}

/* The row text of model num: its own name for the current model. */
const char *model_text(u8 num, const char *prefix)
{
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
    char entry[MODELFILE_DIR_NAME_SIZE] = "";
    char path[PATH_SIZE];
    ModelFileInfo info;
    MODELFILE_ListDir(MODELFILE_TEMPLATES, idx, entry);
    tfp_snprintf(path, sizeof path, "template/%s", entry);
    MODELFILE_ReadInfo(path, &info);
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
    PAGE_SetModal(0);
    PAGE_RemoveAllObjects();
    mp.return_page(-1);
}

void apply_layout(int idx)
{
    char path[PATH_SIZE];
    if (idx < mp.num_layouts) {
        char entry[MODELFILE_DIR_NAME_SIZE] = "";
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
        char entry[MODELFILE_DIR_NAME_SIZE] = "";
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
    if (copy_failed)
        PAGE_ShowWarning(nullptr, _tr("The model could not\nbe written"));
}

u8 action_cb(u32 buttons, u8 flags, void *)
{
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
        return static_cast<s16>(cur >= 1 && cur <= mp.total ? cur - 1 : -1);
    }
    if (mp.mode == MODE_LAYOUT) {
        char entry[MODELFILE_DIR_NAME_SIZE];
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
        mp.num_layouts = static_cast<u8>(MODELFILE_ListDir(MODELFILE_LAYOUTS, -1, nullptr));
        mp.total = static_cast<u8>(mp.num_layouts + MODELFILE_CountModels());
        break;
    default:
        mp.total = static_cast<u8>(MODELFILE_CountModels());
        break;
    }
    const LabelDesc style = PAGE_TextStyle(LABEL_LEFT);
    GUI_CreateListBoxPlateText(&gui.list, 0, 13, 128, 51, mp.total, first_selection(), &style, LISTBOX_KEY_UPDOWN,
                               list_text, nullptr, choose_entry, nullptr);
    GUI_SetSelected(&gui.list.header);
}

} // namespace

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
    show_list();
}
