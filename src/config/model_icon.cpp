/* Model icons and types: the icon path of a model, the default icon of
   each model type, and the model type of a file's type value. */
#include <cstring>
#include <strings.h>

#include "config/ini.h"
#include "config/model.h"
#include "config/model_keys.h"
#include "target/common/emu/printf.h"

namespace {

constexpr const char ICON_FORMAT[] = "modelico/%s";
constexpr std::array<const char *, 2> default_icons = {"modelico/heli.bmp", "modelico/plane.bmp"};
static_assert(sizeof "modelico/" - 1 == ICON_DIR_LEN, "icon directory");

/* A name inside the icon directory: no directory part, nothing that leaves it. */
bool is_plain_file_name(const char *value)
{
    return value[0] != '\0' && strchr(value, '/') == nullptr &&
           strstr(value, "..") == nullptr;
}

} // namespace

const char *CONFIG_GetIcon(enum ModelType type)
{
    return type == MODELTYPE_PLANE ? default_icons[MODELTYPE_PLANE] : default_icons[MODELTYPE_HELI];
}

const char *CONFIG_GetCurrentIcon(void)
{
    return Model.icon[0] ? Model.icon : CONFIG_GetIcon(Model.type);
}

u8 CONFIG_ParseIconName(char *name, const char *value)
{
    if (!is_plain_file_name(value) || strlen(value) > MODEL_NAME_LEN - 1 - ICON_DIR_LEN)
        return 0;
    tfp_snprintf(name, MODEL_NAME_LEN, ICON_FORMAT, value);
    return 1;
}

enum ModelType CONFIG_ParseModelType(const char *value)
{
    const int type = CONFIG_FindKey(MODEL_TYPE_NAMES, value);
    if (type < 0) {
        tfp_printf("Unknown model type: %s\n", ini_quote(value).text);
        return MODELTYPE_HELI;
    }
    return static_cast<enum ModelType>(type);
}
