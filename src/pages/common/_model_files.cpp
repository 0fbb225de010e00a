/* The model, template, icon and layout files that the chooser lists, the
   top-level values it shows for them, and loading, copying and resetting. */
#include "pages/common/_model_files.h"

#include <cstring>
#include <strings.h>
#include <sys/stat.h>

#include "config/ini.h"
#include "config/model_keys.h"
#include "config/tx.h"
#include "misc.h"
#include "mixer.h"
#include "protocol/protocol.h"
#include "target.h"

namespace {

struct DirKind {
    const char *dir;
    const char *ext;
};
constexpr std::array<DirKind, 3> dir_kinds = {{
    {"template", ".ini"},
    {"modelico", ".bmp"},
    {"layout", ".ini"},
}};

bool is_regular_file(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

/* A name ending in ext (any case) with something before it. */
bool has_extension(const char *name, const char *ext)
{
    const size_t len = strlen(name);
    const size_t ext_len = strlen(ext);
    return len > ext_len && strcasecmp(name + len - ext_len, ext) == 0;
}

/* dst holds MODELFILE_TEXT_LEN + 1 bytes; a longer value is cut before
   the first character that does not fit whole. */
void copy_cut(char *dst, const char *value)
{
    char text[MODELFILE_TEXT_LEN + 2];
    const size_t len = strnlen(value, MODELFILE_TEXT_LEN + 1);
    memcpy(text, value, len);
    text[len] = '\0';
    MISC_CutUtf8(text, MODELFILE_TEXT_LEN);
    memcpy(dst, text, strlen(text) + 1);
}

/* Takes the top-level values and stops at the first section. */
int info_handler(void *user, const char *section, const char *name, const char *value)
{
    ModelFileInfo *info = static_cast<ModelFileInfo *>(user);
    if (section[0] != '\0')
        return -1;
    if (strcasecmp(name, TOP_KEYS[TOPKEY_NAME]) == 0)
        copy_cut(info->name, value);
    else if (strcasecmp(name, TOP_KEYS[TOPKEY_TEMPLATE]) == 0)
        copy_cut(info->tmpl, value);
    return 1;
}

} // namespace

void MODELFILE_Load(u8 model_num)
{
    PROTOCOL_DeInit();
    CONFIG_ReadModel(model_num);
    MIXER_Init();
    MIXER_CalcChannels();
    PROTOCOL_Init(0);
}

void MODELFILE_LoadFromList(u8 model_num)
{
    if (model_num == CONFIG_GetCurrentModel())
        return;
    CONFIG_SaveModelIfNeeded();
    MODELFILE_Load(model_num);
    CONFIG_SaveTxIfNeeded();
}

u8 MODELFILE_CopyTo(u8 model_num)
{
    if (!CONFIG_WriteModel(model_num))
        return 0;
    MODELFILE_Load(model_num);
    CONFIG_SaveTxIfNeeded();
    return 1;
}

void MODELFILE_Reset(void)
{
    /* the reset stops the protocol, reads the default model and restarts
       the mixer and the protocol itself */
    CONFIG_ResetModel();
    CONFIG_SaveModelIfNeeded();
}

int MODELFILE_CountModels(void)
{
    char file[MODEL_FILE_LEN];
    int count = 0;
    while (count < MODELFILE_MAX_MODELS) {
        get_model_file(file, sizeof file, static_cast<u8>(count + 1));
        if (!is_regular_file(file))
            break;
        count++;
    }
    return count;
}

bool MODELFILE_ReadInfo(const char *path, ModelFileInfo *info)
{
    memset(info, 0, sizeof *info);
    return CONFIG_IniParse(path, info_handler, info) >= 0;
}

int MODELFILE_ListDir(enum ModelFileDir dir, int want, char *name)
{
    const DirKind &kind = dir_kinds[dir];
    if (!FS_OpenDir(kind.dir))
        return 0;
    char entry[FS_NAME_SIZE];
    char path[FS_PATH_SIZE];
    int count = 0;
    while (FS_ReadDir(entry)) {
        if (!has_extension(entry, kind.ext))
            continue;
        if (dir == MODELFILE_ICONS && strlen(entry) > MODELFILE_ICON_NAME_LEN)
            continue;
        /* a longer name comes cut and then names no file: skipped too */
        tfp_snprintf(path, sizeof path, "%s/%s", kind.dir, entry);
        if (!is_regular_file(path))
            continue;
        if (count++ == want) {
            memcpy(name, entry, sizeof entry);
            break;
        }
    }
    FS_CloseDir();
    return count;
}
