/* The current model: the one Model record that the mixer, the protocols
   and the pages work on, its reset and the reading of its file. */
#include "config/model.h"

#include <array>
#include <cstring>
#include <strings.h>

#include "config/ini.h"
#include "config/limit_default.h"
#include "config/model_hooks.h"
#include "config/model_keys.h"
#include "config/tx.h"
#include "misc.h"
#include "target.h"

struct Model Model;

namespace {

constexpr const char MODEL_FILE_FORMAT[] = "models/model%d.ini";
constexpr const char DEFAULT_MODEL_FILE[] = "models/default.ini";
constexpr const char DEFAULT_LAYOUT_FILE[] = "layout/default.ini";

constexpr const char TEMPLATE_DIR[] = "template/";
constexpr int TEMPLATE_PATH_LEN = 64;

/* CRC-32 of Model right after it was read: the reference of the change check. */
u32 crc32;

/* Whether a template names a protocol: then laying it over the model
   replaces the running protocol. */
int find_protocol(void *user, const char *section, const char *name, const char *)
{
    if (strcasecmp(section, SECTION_RADIO) == 0 && strcasecmp(name, RADIO_KEYS[RADIOKEY_PROTOCOL]) == 0)
        *static_cast<bool *>(user) = true;
    return 1;
}

/* Starts the protocol of the model just read, as loading a model does. */
void restart_protocol(void)
{
    CONFIG_RunHook(CONFIG_ModelServices().mixer_init);
    CONFIG_RunHook(CONFIG_ModelServices().calc_channels);
    CONFIG_RunHook(CONFIG_ModelProtocol().init, u8{0});
}

} // namespace

void get_model_file(char *file, int len, u8 model_num)
{
    if (model_num == 0)
        tfp_snprintf(file, len, "%s", DEFAULT_MODEL_FILE);
    else
        tfp_snprintf(file, len, MODEL_FILE_FORMAT, model_num);
}

u8 CONFIG_ReadModel(u8 model_num)
{
    char file[MODEL_FILE_LEN];
    crc32 = 0;
    Transmitter.current_model = model_num;
    clear_model(1);
    get_model_file(file, sizeof file, model_num);
    if (CONFIG_ParseModelFile(file, &Model) != 0)
        tfp_printf("Failed to parse Model file: %s\n", file);
    if (!ELEM_USED(&Model.pagecfg2.elem[0]))
        CONFIG_ReadLayout(DEFAULT_LAYOUT_FILE);
    if (!CONFIG_ProtocolHasPowerAmp(Model.protocol))
        Model.tx_power = TXPOWER_150mW;
    const ModelServices &services = CONFIG_ModelServices();
    CONFIG_RunHook(services.set_mixers, nullptr, 0);
    if (CONFIG_GetAutoMap())
        CONFIG_RunHook(services.adjust_for_protocol);
    CONFIG_RunHook(services.timer_init);
    CONFIG_RunHook(services.register_trims);
    crc32 = Crc(&Model, sizeof Model);
    /* Named after the CRC: an unnamed model counts as changed. */
    if (Model.name[0] == '\0')
        tfp_snprintf(Model.name, sizeof Model.name, "Model%d", model_num);
    if ((Model.num_ppmin >> PPMIN_MODE_SHIFT) == PPM_IN_OFF)
        PPMin_Stop();
    else
        PPMin_Start();
    CONFIG_RunHook(services.stdmixer_preset);
    /* The logger takes the new model's sources after a header of their own. */
    CONFIG_RunHook(services.datalog_update);
    return 1;
}

u8 CONFIG_GetCurrentModel(void)
{
    return Transmitter.current_model;
}

void clear_model(u8 full)
{
    if (full) {
        memset(&Model, 0, sizeof Model);
    } else {
        memset(Model.mixers, 0, sizeof Model.mixers);
        memset(Model.templates, 0, sizeof Model.templates);
        memset(Model.trims, 0, sizeof Model.trims);
        Model.swash_type = SWASH_TYPE_NONE;
        Model.swash_invert = 0;
    }
    for (u8 &mix : Model.swashmix)
        mix = DEFAULT_SWASHMIX;
    for (struct Mixer &mixer : Model.mixers) {
        mixer.scalar = 100;
        mixer.flags = static_cast<u8>(mixer.flags | MIXER_APPLY_TRIM);
    }
    for (struct Limit &limit : Model.limits)
        MIXER_SetDefaultLimit(&limit);
    for (struct Trim &trim : Model.trims)
        trim.step = 1;
    for (s8 &map : Model.ppm_map)
        map = -1;
    Model.ppmin_centerpw = 1500;
    Model.ppmin_deltapw = 400;
}

u8 CONFIG_IsModelChanged(void)
{
    return Crc(&Model, sizeof Model) != crc32;
}

u8 CONFIG_SaveModelIfNeeded(void)
{
    if (!CONFIG_IsModelChanged())
        return 1;
    return CONFIG_WriteModel(Transmitter.current_model);
}

void CONFIG_ResetModel(void)
{
    const u8 num = Transmitter.current_model;
    CONFIG_RunHook(CONFIG_ModelProtocol().deinit);
    CONFIG_ReadModel(0);
    Transmitter.current_model = num;
    /* Named after the CRC was taken: the reset model counts as changed. */
    tfp_snprintf(Model.name, sizeof Model.name, "Model%d", num);
    restart_protocol();
}

u8 CONFIG_ReadTemplate(const char *filename)
{
    char path[TEMPLATE_PATH_LEN];
    tfp_snprintf(path, sizeof path, "%s%s", TEMPLATE_DIR, filename);
    bool has_protocol = false;
    /* A template that cannot be read at all leaves the model untouched. */
    if (CONFIG_IniParse(path, find_protocol, &has_protocol) < 0) {
        tfp_printf("Failed to parse Model file: %s\n", path);
        return 0;
    }
    if (has_protocol)
        CONFIG_RunHook(CONFIG_ModelProtocol().deinit);
    clear_model(0);
    const int result = CONFIG_ParseModelFile(path, &Model);
    const ModelServices &services = CONFIG_ModelServices();
    CONFIG_RunHook(services.datalog_update);
    /* The list is compacted as reading a model compacts it: the mixers of
       a channel without a template go now, not at the next load. */
    CONFIG_RunHook(services.set_mixers, nullptr, 0);
    if (result == 0) {
        if (CONFIG_GetAutoMap())
            CONFIG_RunHook(services.adjust_for_protocol);
        CONFIG_RunHook(services.register_trims);
        CONFIG_RunHook(services.stdmixer_preset);
        if (Model.mixer_mode == MIXER_STANDARD) {
            CONFIG_RunHook(services.stdmixer_order);
            /* The throttle mixers moved to the throttle channel get their
               flight modes as reading the saved model would give them. */
            CONFIG_RunHook(services.stdmixer_preset);
        }
    }
    if (has_protocol)
        restart_protocol();
    if (result != 0) {
        tfp_printf("Failed to parse Model file: %s\n", path);
        return 0;
    }
    return 1;
}
