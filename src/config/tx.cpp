/* The handset settings: the Transmitter record, kept in tx.ini at the
   filesystem root, read at start and written back when changed. */
#include "config/tx.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "config/ini.h"
#include "config/save.h"
#include "misc.h"
#include "protocol/interface.h"

// Keeps the handset settings in one global record and moves them to and from an ini text. Tables
// of name, offset and width describe the numeric settings, and the parse callback and the writer
// both go through them, so a key is read and written under the same name. Module pins, power
// amplifier bits and telemetry units are handled by code of their own. Loading starts from a
// zeroed record, adds defaults, then lets the file override them. A CRC taken after a load or a
// successful save tells later whether anything changed.
struct Transmitter Transmitter;

namespace {

constexpr const char TX_FILE[] = "tx.ini";
constexpr int NUM_CALIBRATIONS = ARRAY_SIZE(Transmitter.calibration);
/* A key such as "enable-a7105": the module name starts at this index. */
constexpr size_t MODULE_NAME_AT = 7;

// Follows the order of enum Module, since the index found here selects the entry in module_enable
// and the bit in module_poweramp. A Module added to the enum without a name here would leave a
// null pointer for strcasecmp in module_index.
constexpr std::array<const char *, TX_MODULE_LAST> module_names = {"cyrf6936", "a7105", "cc2500", "nrf24l01"};

/* A number in a record: where it lies and how wide it is. */
struct Field {
    const char *name;
    u16 offset;
    // Bytes: 1 and 2 have their own paths in set_field and get_field, and any other value is
    // copied as 4.
    u8 size;
};

// Offset and width come from the member itself, so changing a member's type needs no edit in the
// tables. Nested members count from the start of Transmitter: touch.xscale lies at 92.
#define TX_FIELD(key, member) Field{key, offsetof(struct Transmitter, member), sizeof(Transmitter.member)}
// Counts from the start of one calibration entry, so the caller must pass that entry as base. For
// [calibrate2], min is byte 2 of calibration[1], byte 62 of the whole record (54 + 6 + 2).
#define CAL_FIELD(key, member) Field{key, offsetof(struct StickCalibration, member), sizeof(StickCalibration::member)}

/* The settings before the first section, in the order they are written. */
constexpr std::array top_fields = {
    TX_FIELD("current_model", current_model),
    TX_FIELD("language", language),
    TX_FIELD("music_shutdown", music_shutdown),
    TX_FIELD("mode", mode),
    TX_FIELD("brightness", brightness),
    TX_FIELD("contrast", contrast),
    TX_FIELD("volume", volume),
    TX_FIELD("vibration", vibration_state),
    TX_FIELD("power_alarm", power_alarm),
    TX_FIELD("batt_alarm", batt_alarm),
    TX_FIELD("batt_critical", batt_critical),
    TX_FIELD("batt_warning_interval", batt_warning_interval),
    TX_FIELD("splash_delay", splash_delay),
};
/* Offsets within one StickCalibration entry. */
constexpr std::array calibrate_fields = {
    CAL_FIELD("max", max),
    CAL_FIELD("min", min),
    CAL_FIELD("zero", zero),
};
constexpr std::array touch_fields = {
    TX_FIELD("xscale", touch.xscale),
    TX_FIELD("yscale", touch.yscale),
    TX_FIELD("xoffset", touch.xoffset),
    TX_FIELD("yoffset", touch.yoffset),
};
constexpr std::array autodimmer_fields = {
    TX_FIELD("timer", auto_dimmer.timer),
    TX_FIELD("dimvalue", auto_dimmer.backlight_dim_value),
};
constexpr std::array countdown_fields = {
    TX_FIELD("prealerttime", countdown_timer_settings.prealert_time),
    TX_FIELD("prealertinterval", countdown_timer_settings.prealert_interval),
    TX_FIELD("timeupinterval", countdown_timer_settings.timeup_interval),
};

#undef TX_FIELD
#undef CAL_FIELD

/* CRC of the record as last read or written. */
u32 crc32;
int loaded;

void set_defaults(void);
int tx_handler(void *user, const char *section, const char *name, const char *value);
int set_module(const char *name, const char *value);
int module_index(const char *key);
template <size_t N>
const Field *find_field(const std::array<Field, N> &fields, const char *name);
void set_field(u8 *base, const Field &field, const char *value);
u32 get_field(const u8 *base, const Field &field);
bool write_settings(FILE *fh, void *);
template <size_t N>
bool write_fields(FILE *fh, const u8 *base, const std::array<Field, N> &fields, const char *indent, bool is_unsigned);

} // namespace

void CONFIG_LoadTx(void)
{
    // Clears the padding too, which the CRC covers, and the telem bits, which the parse can set
    // but not clear.
    memset(&Transmitter, 0, sizeof Transmitter);
    set_defaults();
    MCU_InitModules();
    // The result is not checked: settings the file does not supply keep their defaults, and the
    // record still counts as loaded.
    CONFIG_IniParse(TX_FILE, tx_handler, nullptr);
    // Taken after the parse, so values that tx_handler corrected are part of the reference and do
    // not cause a save by themselves.
    crc32 = Crc(&Transmitter, sizeof Transmitter);
    loaded = 1;
}

int CONFIG_SaveTxIfNeeded(void)
{
    if (Crc(&Transmitter, sizeof Transmitter) != crc32)
        return CONFIG_WriteTx();
    return 1;
}

/* The save replaces tx.ini only once the new text is on disk, so that an
   interrupted save leaves the old file whole. The CRC is renewed only
   when the save succeeded: a failed one is tried again next time. */
int CONFIG_WriteTx(void)
{
    // Taken before the save starts. If a setting changes while the file is being written, the
    // stored CRC no longer matches the record and the next CONFIG_SaveTxIfNeeded writes again.
    const u32 crc = Crc(&Transmitter, sizeof Transmitter);
    const int result = CONFIG_SaveFile(TX_FILE, write_settings, nullptr);
    if (result == SAVE_NOT_OPENED) {
        tfp_printf("Couldn't open tx.ini\n");
        return 0;
    }
    if (result != SAVE_OK) {
        tfp_printf("Couldn't write tx.ini\n");
        return 0;
    }
    crc32 = crc;
    return 1;
}

int CONFIG_IsTxLoaded(void)
{
    return loaded;
}

// Drops only the flag; the record and its CRC keep their values.
void CONFIG_ForgetTxLoaded(void)
{
    loaded = 0;
}

namespace {

// Relies on the record having been cleared: settings not named here start at 0, which for telem
// means celsius and meters.
void set_defaults(void)
{
    Transmitter.current_model = 1;
    Transmitter.brightness = 5;
    Transmitter.contrast = 5;
    Transmitter.mode = MODE_2;
    Transmitter.batt_alarm = 8000;
    Transmitter.batt_critical = 7500;
    Transmitter.batt_warning_interval = 30;
    Transmitter.splash_delay = 35;
    Transmitter.volume = 10;
    Transmitter.auto_dimmer.timer = 20000;
    Transmitter.auto_dimmer.backlight_dim_value = 0;
    Transmitter.countdown_timer_settings.prealert_time = 30000;
    Transmitter.countdown_timer_settings.prealert_interval = 10000;
    Transmitter.countdown_timer_settings.timeup_interval = 10000;
}

// Called with one key at a time; names match without regard to case. Gives 1 for a key that was
// dealt with, even if ignored, and 0 for one it does not know. Branches either return or leave
// field set for the common store below; a null field ends in the message at the bottom.
int tx_handler(void *, const char *section, const char *name, const char *value)
{
    u8 *record = reinterpret_cast<u8 *>(&Transmitter);
    const Field *field = nullptr;
    u8 *base = record;

    if (section[0] == '\0') {
        field = find_field(top_fields, name);
    } else if (strncasecmp(section, "calibrate", 9) == 0 && section[9] != '\0') {
        // Sections count from 1 and the array from 0: "calibrate2" fills calibration[1]. A suffix
        // without a leading number gives 0 and is refused.
        const int n = atoi(section + 9);
        if (n < 1) {
            tfp_printf("%s: Unknown Calibration\n", ini_quote(section).text);
            return 0;
        }
        if (n > NUM_CALIBRATIONS) {
            tfp_printf("%s: Only %d calibrations are supported\n", ini_quote(section).text, NUM_CALIBRATIONS);
            return 1;
        }
        field = find_field(calibrate_fields, name);
        base = reinterpret_cast<u8 *>(&Transmitter.calibration[n - 1]);
    } else if (strcasecmp(section, "touch") == 0) {
        field = find_field(touch_fields, name);
    } else if (strcasecmp(section, "autodimmer") == 0) {
        field = find_field(autodimmer_fields, name);
    } else if (strcasecmp(section, "countdowntimersettings") == 0) {
        field = find_field(countdown_fields, name);
    } else if (strcasecmp(section, "telemetry") == 0) {
        if (strcasecmp(name, "temp") == 0) {
            // Only this word sets the bit; any other value leaves it as it is, clear after the
            // load's memset.
            if (strcasecmp(value, "farenheit") == 0)
                Transmitter.telem |= TELEMUNIT_FAREN;
            return 1;
        }
        if (strcasecmp(name, "length") == 0) {
            if (strcasecmp(value, "feet") == 0)
                Transmitter.telem |= TELEMUNIT_FEET;
            return 1;
        }
    } else if (strcasecmp(section, "modules") == 0) {
        if (set_module(name, value))
            return 1;
    }

    if (field) {
        // The checks below follow the store because they must see the value as cut to its width:
        // current_model=256 is stored as 0 and then becomes 1.
        set_field(base, *field, value);
        /* Model 0 is the reset model, never the current one; a stick mode
           other than 1-4 would place no throttle stick: the default mode. */
        if (Transmitter.current_model == 0)
            Transmitter.current_model = 1;
        if (Transmitter.mode < MODE_1 || Transmitter.mode > MODE_4)
            Transmitter.mode = MODE_2;
        return 1;
    }
    tfp_printf("Unknown values section: %s key: %s\n", ini_quote(section).text, ini_quote(name).text);
    return 0;
}

/* enable-<module>=<pin> and has_pa-<module>=<0 or 1>; 0 when the key
   names no known module or the pin is not valid. */
int set_module(const char *name, const char *value)
{
    if (strncasecmp(name, "enable", 6) == 0) {
        const int idx = module_index(name);
        return idx >= 0 && MCU_SetPin(&Transmitter.module_enable[idx], value);
    }
    if (strncasecmp(name, "has_pa", 6) == 0) {
        const int idx = module_index(name);
        if (idx < 0)
            return 0;
        // Any nonzero number sets the module's bit and leaves the others alone: has_pa-a7105=1 has
        // index 1 and sets bit value 2.
        if (atoi(value))
            Transmitter.module_poweramp = static_cast<u8>(Transmitter.module_poweramp | (1u << idx));
        else
            Transmitter.module_poweramp = static_cast<u8>(Transmitter.module_poweramp & ~(1u << idx));
        return 1;
    }
    return 0;
}

/* The module named from the eighth character of key on, or -1. */
int module_index(const char *key)
{
    // Keeps the comparison below from starting beyond the end of a short key. "enable-" and
    // "has_pa-" are both seven characters long, so one index serves both.
    if (strlen(key) <= MODULE_NAME_AT)
        return -1;
    for (size_t i = 0; i < module_names.size(); i++)
        if (strcasecmp(key + MODULE_NAME_AT, module_names[i]) == 0)
            return static_cast<int>(i);
    return -1;
}

template <size_t N>
const Field *find_field(const std::array<Field, N> &fields, const char *name)
{
    for (const Field &field : fields)
        if (strcasecmp(field.name, name) == 0)
            return &field;
    return nullptr;
}

/* Stores atoi of value, cut to the field's width. */
void set_field(u8 *base, const Field &field, const char *value)
{
    // Negative numbers wrap, so xoffset=-5 keeps its bit pattern in the four-byte field. In a
    // one-byte field only the low eight bits remain: 300 becomes 44. Text without a leading number
    // gives 0.
    const u32 number = static_cast<u32>(atoi(value));
    u8 *at = base + field.offset;
    if (field.size == 1) {
        const u8 v = static_cast<u8>(number);
        memcpy(at, &v, 1);
    } else if (field.size == 2) {
        const u16 v = static_cast<u16>(number);
        memcpy(at, &v, 2);
    } else {
        memcpy(at, &number, 4);
    }
}

// Narrow fields are widened with zeros, so they come back as 0-255 or 0-65535. A four-byte field
// returns its raw bits, and write_fields casts them to int to recover a negative touch value.
u32 get_field(const u8 *base, const Field &field)
{
    const u8 *at = base + field.offset;
    if (field.size == 1)
        return *at;
    if (field.size == 2) {
        u16 v;
        memcpy(&v, at, 2);
        return v;
    }
    u32 v;
    memcpy(&v, at, 4);
    return v;
}

/* The whole file; false when a write failed. */
bool write_settings(FILE *fh, void *)
{
    const u8 *record = reinterpret_cast<const u8 *>(&Transmitter);
    char pin[PIN_NAME_SIZE];
    // These lines must come first: tx_handler looks them up under the empty section name, which
    // holds only until the first section header.
    bool ok = write_fields(fh, record, top_fields, "", false);

    // With ok tested last, each write is still attempted after a failure, while one failure keeps
    // the result false to the end.
    ok = tfp_fprintf(fh, "[%s]\n", "modules") >= 0 && ok;
    for (size_t i = 0; i < module_names.size(); i++) {
        ok = tfp_fprintf(fh, "  %s-%s=%s\n", "enable", module_names[i],
                         MCU_GetPinName(pin, &Transmitter.module_enable[i])) >= 0 && ok;
        ok = tfp_fprintf(fh, "  %s-%s=%d\n", "has_pa", module_names[i],
                         (Transmitter.module_poweramp >> i) & 1) >= 0 && ok;
    }
    for (int n = 1; n <= NUM_CALIBRATIONS; n++) {
        ok = tfp_fprintf(fh, "[%s%d]\n", "calibrate", n) >= 0 && ok;
        ok = write_fields(fh, reinterpret_cast<const u8 *>(&Transmitter.calibration[n - 1]), calibrate_fields,
                          "  ", false) && ok;
    }
    ok = tfp_fprintf(fh, "[%s]\n", "touch") >= 0 && ok;
    ok = write_fields(fh, record, touch_fields, "  ", false) && ok;
    ok = tfp_fprintf(fh, "[%s]\n", "autodimmer") >= 0 && ok;
    ok = write_fields(fh, record, autodimmer_fields, "", true) && ok;
    ok = tfp_fprintf(fh, "[%s]\n", "countdowntimersettings") >= 0 && ok;
    ok = write_fields(fh, record, countdown_fields, "", true) && ok;
    ok = tfp_fprintf(fh, "[%s]\n", "telemetry") >= 0 && ok;
    // The words for the set bits must stay exactly those tx_handler compares with, or the unit
    // would be lost at the next load.
    ok = tfp_fprintf(fh, "%s=%s\n", "temp", (Transmitter.telem & TELEMUNIT_FAREN) ? "farenheit" : "celcius") >= 0 && ok;
    ok = tfp_fprintf(fh, "%s=%s\n", "length", (Transmitter.telem & TELEMUNIT_FEET) ? "feet" : "meters") >= 0 && ok;
    return ok;
}

/* One "name=value" line per field; signed numbers unless is_unsigned. */
template <size_t N>
bool write_fields(FILE *fh, const u8 *base, const std::array<Field, N> &fields, const char *indent, bool is_unsigned)
{
    bool ok = true;
    for (const Field &field : fields) {
        const u32 value = get_field(base, field);
        if (is_unsigned)
            ok = tfp_fprintf(fh, "%s%s=%u\n", indent, field.name, value) >= 0 && ok;
        else
            ok = tfp_fprintf(fh, "%s%s=%d\n", indent, field.name, static_cast<int>(value)) >= 0 && ok;
    }
    return ok;
}

} // namespace
