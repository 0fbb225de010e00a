/* The control channel's parser and its command table, and the carrying
   out of each command. */
#include "target/common/emu/outside/control.h"

#include <array>
#include <cstring>
#include <strings.h>

#include "config/language.h"
#include "config/model.h"
#include "inputs.h"
#include "misc.h"
#include "target.h"
#include "target/common/emu/emu.h"
#include "target/common/emu/printf.h"
#include "target/common/emu/outside/snapshot.h"
#include "target/common/emu/outside/stick_names.h"
#include "target/common/emu/outside/telem_inject.h"
#include "target/zud_orov10/capabilities.h"

namespace {

/* What follows a command's name */
enum ArgShape : u8 {
    ARGS_NONE,       /* nothing */
    ARGS_BUTTON,     /* a button name */
    ARGS_BUTTON_MS,  /* a button name and a time */
    ARGS_INPUT,      /* an input name and a percent or a switch position */
    ARGS_TELEM,      /* an item name and its values */
    ARGS_TRAINER,    /* the first channel and pulse widths, or "off" */
    ARGS_PATH,       /* the rest of the line */
    ARGS_MS,         /* a time */
};

using ApplyFn = int (*)(const ControlCommand &cmd, char *message, int len);

struct CommandRow {
    const char *name;
    ControlKind kind;
    ArgShape shape;
    // The unit depends on the row: percent for input, ms for times, us for pulse widths, bytes for
    // a path. Rows with 0, 0 have no range checked from here.
    s32 min, max;  /* the range of the number the shape carries */
    // Returns 1 on success. On 0 it may leave the message empty, and CONTROL_Apply then supplies a
    // general one.
    ApplyFn apply;
};

constexpr int TRAINER_CHANNELS = 8;
constexpr s32 PERCENT_SCALE = 100;       /* channel scale of one percent */
constexpr int QUOTE_MAX = 40;            /* bytes of a token quoted in a message */
// Twelve tokens leave room for a command name, a first argument and eight values; split flags a
// line that has more.
constexpr int MAX_TOKENS = CONTROL_MAX_VALUES + 4;
constexpr int NAME_LEN = 32;             /* room of an input name of two words */

/* Held keys and when they are let go (handset ms) */
u32 hold_mask;
// Indexed by button number. An entry means something only while the button's bit is set in
// hold_mask.
std::array<u32, BUT_LAST> release_at;

// While empty, relative snapshot paths are used as they stand.
char base_dir[CONTROL_PATH_LEN];

int apply_key(const ControlCommand &cmd, char *, int)
{
    // The tap replaces an earlier timed hold; a deadline left behind could let go of a later press
    // of the same key.
    hold_mask &= ~BUTTON_MASK(cmd.target);
    return EMU_TapButton(cmd.target);
}

int apply_hold(const ControlCommand &cmd, char *, int)
{
    // The deadline is recorded only after the press was accepted. A second hold of the same key
    // simply replaces the first deadline.
    if (!EMU_PressButton(cmd.target))
        return 0;
    hold_mask |= BUTTON_MASK(cmd.target);
    // The sum may wrap around with the 32-bit clock; CONTROL_Poll compares in a way that allows
    // for it.
    release_at[cmd.target] = CLOCK_getms() + static_cast<u32>(cmd.values[0]);
    return 1;
}

int apply_release(const ControlCommand &cmd, char *, int)
{
    hold_mask &= ~BUTTON_MASK(cmd.target);
    return EMU_ReleaseButton(cmd.target);
}

/* A stick's function is looked up in the stick mode in force now: a
   script may have changed the mode since the line was read. */
int apply_input(const ControlCommand &cmd, char *, int)
{
    // The parser limits the percent to -100..100, so the scaled value is within -10000..10000 and
    // fits s16.
    return EMU_SetInput(EMU_InputToMove(cmd.target, cmd.physical), static_cast<s16>(cmd.values[0]));
}

int apply_telem(const ControlCommand &cmd, char *message, int len)
{
    if (TELEMETRY_Inject(cmd.target, cmd.values, cmd.count))
        return 1;
    tfp_snprintf(message, len, "%s", "the telemetry item takes no such values");
    return 0;
}

/* Pulse widths become the trainer port's values as its decoder gives them */
int apply_trainer(const ControlCommand &cmd, char *, int)
{
    // No widths means "trainer off": the sync flag drops while the channel values stay as they
    // were.
    if (cmd.count == 0) {
        ppmSync = 0;
        return 1;
    }
    const s32 center = Model.ppmin_centerpw;
    // A model with a delta of 0 would otherwise cause a division by zero.
    const s32 delta = Model.ppmin_deltapw ? Model.ppmin_deltapw : 1;
    for (int k = 0; k < cmd.count; k++) {
        // With a center of 1500 and a delta of 400, a width of 1700 gives 200 / 400, half of full
        // scale. A width of 2200 would give 1.75 times full scale and is cut to full scale below.
        s32 value = (cmd.values[k] - center) * CHANNEL_FULL_SCALE / delta;
        if (value > CHANNEL_FULL_SCALE)
            value = CHANNEL_FULL_SCALE;
        if (value < -CHANNEL_FULL_SCALE)
            value = -CHANNEL_FULL_SCALE;
        // target is the first channel counted from 1: two widths from channel 5 fill indexes 4 and
        // 5. parse_trainer has made sure that the last one stays within the eight channels.
        ppmChannels[cmd.target - 1 + k] = static_cast<s16>(value);
    }
    // Raised last, after the channel values are in place.
    ppmSync = 1;
    return 1;
}

int apply_snapshot(const ControlCommand &cmd, char *message, int len)
{
    // Holds the longest case exactly: 255 bytes of directory, a slash, 255 bytes of file name and
    // the terminator make 512.
    char path[2 * CONTROL_PATH_LEN];
    if (cmd.path[0] != '/' && base_dir[0])
        tfp_snprintf(path, sizeof path, "%s/%s", base_dir, cmd.path);
    else
        tfp_snprintf(path, sizeof path, "%s", cmd.path);
    return EMU_SaveSnapshot(path, message, len);
}

int apply_nothing(const ControlCommand &, char *, int)
{
    return 1;
}

int apply_quit(const ControlCommand &, char *, int)
{
    // The same flag that the power key sets in EMU_KeyDown.
    Gui.powerdown = 1;
    return 1;
}

/* The commands, one row per kind in the order of the kinds */
constexpr std::array<CommandRow, 9> commands = {{
    {"key", CONTROL_KEY, ARGS_BUTTON, 0, 0, apply_key},
    {"hold", CONTROL_HOLD, ARGS_BUTTON_MS, 1, 60000, apply_hold},
    {"release", CONTROL_RELEASE, ARGS_BUTTON, 0, 0, apply_release},
    {"input", CONTROL_INPUT, ARGS_INPUT, -100, 100, apply_input},
    {"telem", CONTROL_TELEM, ARGS_TELEM, 0, 0, apply_telem},
    {"trainer", CONTROL_TRAINER, ARGS_TRAINER, 800, 2200, apply_trainer},
    {"snapshot", CONTROL_SNAPSHOT, ARGS_PATH, 1, CONTROL_PATH_LEN - 1, apply_snapshot},
    {"wait", CONTROL_WAIT, ARGS_MS, 0, 3600000, apply_nothing},
    {"quit", CONTROL_QUIT, ARGS_NONE, 0, 0, apply_quit},
}};

// Kinds start at 1 because CONTROL_NONE is 0, so kind - 1 can index the table in CONTROL_Apply.
// The test of the last row catches a kind added before CONTROL_QUIT without a row of its own.
constexpr bool rows_in_kind_order()
{
    for (size_t i = 0; i < commands.size(); i++)
        if (commands[i].kind != static_cast<ControlKind>(i + 1))
            return false;
    return commands.back().kind == CONTROL_QUIT;
}
static_assert(rows_in_kind_order(), "one row per command kind, in the order of the kinds");

/* Short names of buttons the scripts use besides the handset's own names */
struct ButtonAlias {
    const char *name;
    int button;
};
constexpr std::array<ButtonAlias, 2> button_aliases = {{
    {"ENT", BUT_ENTER},
    {"ESC", BUT_EXIT},
}};

/* A token in a message: escaped and cut short */
struct Quoted {
    // The extra bytes make room for the "..." that quote appends to a cut token.
    char text[ESCAPED_SIZE(QUOTE_MAX) + 4];
};

// Returned by value, so quote(x).text stays valid until the end of the full expression, long
// enough for a message call. Don't keep the pointer beyond that statement.
Quoted quote(const char *token)
{
    char cut[QUOTE_MAX + 1];
    // Looks one byte past the limit: a result of 41 means that the token is longer than 40 bytes
    // and gets cut.
    const size_t n = strnlen(token, QUOTE_MAX + 1);
    memcpy(cut, token, n > QUOTE_MAX ? QUOTE_MAX : n);
    cut[n > QUOTE_MAX ? QUOTE_MAX : n] = '\0';
    // A cut at a fixed byte count can fall inside a multi-byte character, so the end is tidied
    // before escaping.
    MISC_CutUtf8(cut, QUOTE_MAX);
    Quoted q;
    MISC_EscapeText(q.text, ESCAPED_SIZE(QUOTE_MAX), cut);
    if (n > QUOTE_MAX)
        strcat(q.text, "...");
    return q;
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

/* The length of a UTF-8 character that is not a control at p (avail
   bytes there), or 0 */
int text_char(const u8 *p, int avail)
{
    // Tab is the one control character let through, since it separates tokens like a space.
    if (p[0] == '\t' || (p[0] >= 0x20 && p[0] < 0x7F))
        return 1;
    int n = 0;
    if (p[0] >= 0xC2 && p[0] <= 0xDF)
        n = 2;
    else if (p[0] >= 0xE0 && p[0] <= 0xEF)
        n = 3;
    else if (p[0] >= 0xF0 && p[0] <= 0xF4)
        n = 4;
    else
        return 0;
    // A character cut off by the end of the line is refused before its missing bytes would be
    // read.
    if (n > avail)
        return 0;
    // Each byte after the first must have the form 10xxxxxx. The range tests below rely on this
    // having passed.
    for (int k = 1; k < n; k++)
        if ((p[k] & 0xC0) != 0x80)
            return 0;
    if (p[0] == 0xC2 && p[1] < 0xA0)  /* U+0080 to U+009F are controls */
        return 0;
    if ((p[0] == 0xE0 && p[1] < 0xA0) || (p[0] == 0xF0 && p[1] < 0x90) || (p[0] == 0xF4 && p[1] > 0x8F) ||
        (p[0] == 0xED && p[1] > 0x9F))
        return 0;  /* overlong forms, surrogates and beyond U+10FFFF */
    return n;
}

/* A whole decimal number without sign or point */
bool read_whole(const char *text, s32 *value)
{
    if (!*text)
        return false;
    // The limit is tested after each digit, so a long string of digits is refused early and can't
    // overflow the sum.
    s64 v = 0;
    for (const char *p = text; *p; p++) {
        if (*p < '0' || *p > '9')
            return false;
        v = v * 10 + (*p - '0');
        if (v > CONTROL_DECIMAL_LIMIT)
            return false;
    }
    *value = static_cast<s32>(v);
    return true;
}

/* The line split at blanks; start[i] is where token i begins in the line */
struct Tokens {
    char buf[CONTROL_LINE_MAX + 1];
    // These point into buf of the same object, so a copied Tokens would still refer to the
    // original's buffer.
    const char *token[MAX_TOKENS];
    // Valid for the untouched line as well, because split copies it byte for byte and keeps
    // positions.
    int start[MAX_TOKENS];
    int count;
    // Set when the line held more than MAX_TOKENS tokens; the rest aren't stored.
    bool too_many;
};

// Needs n of at most CONTROL_LINE_MAX, which CONTROL_ParseText checks first. For "key  ENT" it
// stores two tokens that start at 0 and 5.
void split(const char *line, int n, Tokens &t)
{
    memcpy(t.buf, line, n);
    t.buf[n] = '\0';
    t.count = 0;
    t.too_many = false;
    int i = 0;
    while (i < n) {
        while (i < n && is_blank(t.buf[i]))
            i++;
        if (i >= n)
            break;
        // Tested only once a further token has been found, so exactly twelve tokens followed by
        // blanks are still accepted.
        if (t.count == MAX_TOKENS) {
            t.too_many = true;
            return;
        }
        t.start[t.count] = i;
        t.token[t.count++] = t.buf + i;
        while (i < n && !is_blank(t.buf[i]))
            i++;
        // The blank after a token becomes its terminator; a token at the end of the line uses the
        // one at buf[n].
        if (i < n)
            t.buf[i++] = '\0';
    }
}

/* The original text from token i to the end of the line, blanks at its ends dropped */
int rest_of_line(const char *line, int n, const Tokens &t, int i, const char **rest)
{
    *rest = line + t.start[i];
    // Works on the original line, where inner blanks survive: for "snapshot my file.png " and
    // token 1 it gives "my file.png", 11 bytes. The result isn't terminated, so callers copy it by
    // length.
    int end = n;
    while (end > t.start[i] && is_blank(line[end - 1]))
        end--;
    return end - t.start[i];
}

int find_button(const char *name)
{
    // Accepts a button's table name or the one INPUT_ButtonName gives. The aliases come after
    // both, so they can't hide a real name.
    for (int b = BUT_NONE + 1; b < BUT_LAST; b++)
        if (mapstrcasecmp(name, tx_button_names[b]) == 0 || mapstrcasecmp(name, INPUT_ButtonName(b)) == 0)
            return b;
    for (const ButtonAlias &alias : button_aliases)
        if (strcasecmp(name, alias.name) == 0)
            return alias.button;
    return BUT_NONE;
}

bool input_named(int input, const char *name)
{
    // Both the plain and the translated name match, so a script with the plain names works in any
    // language.
    return mapstrcasecmp(name, tx_inputs[input].name) == 0 || mapstrcasecmp(name, _tr(tx_inputs[input].name)) == 0;
}

// Formats the message and returns false, so that a parser can refuse a line in one return
// statement. Unused strings default to empty.
bool fail(char *message, int len, const char *fmt, const char *a = "", const char *b = "")
{
    tfp_snprintf(message, len, fmt, a, b);
    return false;
}

bool range_message(char *message, int len, const char *what, const char *token, s32 min, s32 max)
{
    tfp_snprintf(message, len, "%s %s is out of range %d..%d", what, quote(token).text, static_cast<int>(min),
                 static_cast<int>(max));
    return false;
}

/* Between least and most values after the name (most -1: any number) */
bool check_count(const CommandRow &row, const Tokens &t, int least, int most, char *message, int len)
{
    // The command name itself is token 0 and isn't counted.
    const int args = t.count - 1;
    if (args < least)
        return fail(message, len, "'%s' misses a value", row.name);
    // Token 1 + most is the first superfluous one and is quoted. With most at -1 this test is
    // skipped, and the caller has to deal with too_many itself.
    if (most >= 0 && (args > most || t.too_many))
        return fail(message, len, "'%s' has a value too many: %s", row.name, quote(t.token[1 + most]).text);
    return true;
}

bool parse_button(const CommandRow &row, const Tokens &t, ControlCommand &cmd, char *message, int len)
{
    // The count is exact for both shapes: a name alone, or a name and a time.
    const int most = row.shape == ARGS_BUTTON_MS ? 2 : 1;
    if (!check_count(row, t, most, most, message, len))
        return false;
    cmd.target = find_button(t.token[1]);
    if (cmd.target == BUT_NONE)
        return fail(message, len, "unknown button %s", quote(t.token[1]).text);
    if (row.shape == ARGS_BUTTON_MS) {
        if (!read_whole(t.token[2], &cmd.values[0]))
            return fail(message, len, "the time %s is not a whole number of ms", quote(t.token[2]).text);
        if (cmd.values[0] < row.min || cmd.values[0] > row.max)
            return range_message(message, len, "the time", t.token[2], row.min, row.max);
        cmd.count = 1;
    }
    return true;
}

/* input NAME VALUE: a stick by its function (THR) or physically (LEFT_V),
   a knob, or a switch, whose name may be of two words ("RUD DR 1") */
bool parse_input(const CommandRow &row, const Tokens &t, ControlCommand &cmd, char *message, int len)
{
    if (!check_count(row, t, 2, 3, message, len))
        return false;
    char name[NAME_LEN];
    // With four tokens the middle two form the name: "input RUD DR 1" looks for "RUD DR" and takes
    // 1 as the position.
    if (t.count == 4)
        tfp_snprintf(name, sizeof name, "%s %s", t.token[1], t.token[2]);
    else
        tfp_snprintf(name, sizeof name, "%s", t.token[1]);
    const char *value = t.token[t.count - 1];
    int stick = EMU_FindPhysicalStick(name);  /* no input has a physical stick's name */
    const bool physical = stick != INP_NONE;
    bool switch_name = false;
    for (int i = INP_NONE + 1; i < INP_LAST; i++) {
        if (!input_named(i, name))
            continue;
        // A negative position marks an entry as a stick or knob. Other entries are single switch
        // positions, and those of one switch share its name, so the loop only notes that such a
        // name exists.
        if (tx_inputs[i].position < 0)
            stick = i;
        else
            switch_name = true;
    }
    if (stick != INP_NONE && t.count == 3) {
        s64 millionths;
        if (!CONTROL_ReadDecimal(value, &millionths))
            return fail(message, len, "the value %s is not a number", quote(value).text);
        // Checked at full precision before rounding, so 100.000001 is refused and not rounded down
        // to 100.
        if (millionths < static_cast<s64>(row.min) * 1000000 || millionths > static_cast<s64>(row.max) * 1000000)
            return range_message(message, len, "the percent", value, row.min, row.max);
        cmd.target = stick;
        cmd.physical = physical;
        // Dividing millionths by 10000 gives hundredths of a percent: 37.5 is 37500000 and becomes
        // 3750.
        cmd.values[0] = static_cast<s32>(CONTROL_RoundDiv(millionths, 1000000 / PERCENT_SCALE));
        cmd.count = 1;
        return true;
    }
    if (!switch_name)
        return fail(message, len, "unknown input %s", quote(name).text);
    s32 position;
    if (!read_whole(value, &position))
        return fail(message, len, "the switch position %s is not a whole number", quote(value).text);
    for (int i = INP_NONE + 1; i < INP_LAST; i++) {
        // The second pass needs both name and position to match, because each position of a switch
        // is an input of its own.
        if (tx_inputs[i].position == position && input_named(i, name)) {
            cmd.target = i;
            // EMU_SetInput turns a switch only for a value above 0, so the chosen position is sent
            // as 1.
            cmd.values[0] = 1;
            cmd.count = 1;
            return true;
        }
    }
    // Finds the highest position of this switch, so the message can name its range, such as 0..2
    // for one with three positions.
    int last = 0;
    for (int i = INP_NONE + 1; i < INP_LAST; i++)
        if (input_named(i, name) && tx_inputs[i].position > last)
            last = tx_inputs[i].position;
    return range_message(message, len, "the switch position", value, 0, last);
}

bool parse_telem(const char *line, int n, const CommandRow &row, const Tokens &t, ControlCommand &cmd,
                 char *message, int len)
{
    if (!check_count(row, t, 2, -1, message, len))
        return false;
    cmd.target = TELEMETRY_FindItem(t.token[1]);
    if (cmd.target < 0)
        return fail(message, len, "unknown telemetry item %s", quote(t.token[1]).text);
    const char *rest;
    char values[CONTROL_LINE_MAX + 1];
    // The values are passed on as one text from the original line, blanks included, so the token
    // limit doesn't matter here.
    const int k = rest_of_line(line, n, t, 2, &rest);
    memcpy(values, rest, k);
    values[k] = '\0';
    cmd.count = TELEMETRY_ReadValues(cmd.target, values, cmd.values, CONTROL_MAX_VALUES, message, len);
    // A count of 0 or less means that the values were refused.
    return cmd.count > 0;
}

bool parse_trainer(const CommandRow &row, const Tokens &t, ControlCommand &cmd, char *message, int len)
{
    // Tested before the count check, which would refuse a single argument. A count of 0 is how
    // apply_trainer recognises "off"; a line with widths has at least one.
    if (t.count == 2 && strcasecmp(t.token[1], "off") == 0) {
        cmd.count = 0;
        return true;
    }
    if (!check_count(row, t, 2, -1, message, len))
        return false;
    s32 first;
    if (!read_whole(t.token[1], &first))
        return fail(message, len, "the first trainer channel %s is not a whole number", quote(t.token[1]).text);
    if (first < 1 || first > TRAINER_CHANNELS)
        return range_message(message, len, "the first trainer channel", t.token[1], 1, TRAINER_CHANNELS);
    const int widths = t.count - 2;
    // From channel 6 at most three widths fit. The same limit keeps the loop below within the
    // eight entries of cmd.values.
    if (t.too_many || widths > TRAINER_CHANNELS - first + 1) {
        tfp_snprintf(message, len, "at most %d pulse widths from trainer channel %d",
                     TRAINER_CHANNELS - static_cast<int>(first) + 1, static_cast<int>(first));
        return false;
    }
    for (int k = 0; k < widths; k++) {
        const char *token = t.token[2 + k];
        if (!read_whole(token, &cmd.values[k]))
            return fail(message, len, "the pulse width %s is not a whole number of us", quote(token).text);
        if (cmd.values[k] < row.min || cmd.values[k] > row.max)
            return range_message(message, len, "the pulse width", token, row.min, row.max);
    }
    cmd.target = first;
    cmd.count = widths;
    return true;
}

bool parse_path(const char *line, int n, const CommandRow &row, const Tokens &t, ControlCommand &cmd,
                char *message, int len)
{
    // There is no upper limit on tokens, because a file name may contain blanks.
    if (t.count < 2)
        return fail(message, len, "'%s' misses a file name", row.name);
    const char *rest;
    const int k = rest_of_line(line, n, t, 1, &rest);
    // The row's limit is one below the size of cmd.path, which leaves room for the terminator.
    if (k > row.max) {
        tfp_snprintf(message, len, "the file name is longer than %d bytes", static_cast<int>(row.max));
        return false;
    }
    memcpy(cmd.path, rest, k);
    cmd.path[k] = '\0';
    return true;
}

bool parse_ms(const CommandRow &row, const Tokens &t, ControlCommand &cmd, char *message, int len)
{
    if (!check_count(row, t, 1, 1, message, len))
        return false;
    if (!read_whole(t.token[1], &cmd.values[0]))
        return fail(message, len, "the time %s is not a whole number of ms", quote(t.token[1]).text);
    if (cmd.values[0] < row.min || cmd.values[0] > row.max)
        return range_message(message, len, "the time", t.token[1], row.min, row.max);
    cmd.count = 1;
    return true;
}

bool parse_args(const char *line, int n, const CommandRow &row, const Tokens &t, ControlCommand &cmd,
                char *message, int len)
{
    switch (row.shape) {
    case ARGS_NONE: return check_count(row, t, 0, 0, message, len);
    case ARGS_BUTTON:
    case ARGS_BUTTON_MS: return parse_button(row, t, cmd, message, len);
    case ARGS_INPUT: return parse_input(row, t, cmd, message, len);
    case ARGS_TELEM: return parse_telem(line, n, row, t, cmd, message, len);
    case ARGS_TRAINER: return parse_trainer(row, t, cmd, message, len);
    case ARGS_PATH: return parse_path(line, n, row, t, cmd, message, len);
    case ARGS_MS: return parse_ms(row, t, cmd, message, len);
    }
    return false;
}

} // namespace

/* The timed releases of held keys, registered with the platform's event
   passes before start-up by every program that links the control channel. */
namespace {
bool register_poll(void)
{
    EMU_SetEventPoll(CONTROL_Poll);
    return true;
}
// Initialising this constant is what runs the registration; the value itself carries nothing.
[[maybe_unused]] const bool poll_registered = register_poll();
} // namespace

int CONTROL_Parse(const char *line, struct ControlCommand *cmd, char *message, int len)
{
    // Two characters beyond the limit are enough: 255 characters and a '\r' still pass, while
    // anything longer stays over the limit even after a '\r' is dropped.
    return CONTROL_ParseText(line, static_cast<int>(strnlen(line, CONTROL_LINE_MAX + 2)), cmd, message, len);
}

int CONTROL_ParseText(const char *line, int n, struct ControlCommand *cmd, char *message, int len)
{
    *cmd = ControlCommand{};
    if (len > 0)
        message[0] = '\0';
    if (n > 0 && line[n - 1] == '\r')
        n--;  /* a line ended the DOS way */
    if (n > CONTROL_LINE_MAX) {
        tfp_snprintf(message, len, "the line is longer than %d characters", CONTROL_LINE_MAX);
        return 0;
    }
    // Runs before the split, so names and paths hold only valid text. The reported column counts
    // bytes from 1, not characters.
    for (int i = 0; i < n;) {
        const int k = text_char(reinterpret_cast<const u8 *>(line + i), n - i);
        if (k == 0) {
            tfp_snprintf(message, len, "the line holds a byte that is not text (0x%02x at column %d)",
                         static_cast<u8>(line[i]), i + 1);
            return 0;
        }
        i += k;
    }
    Tokens t;
    split(line, n, t);
    // A blank line or comment succeeds with the kind still CONTROL_NONE. Blanks may come before
    // the '#'.
    if (t.count == 0 || t.token[0][0] == '#')
        return 1;
    for (const CommandRow &row : commands) {
        if (strcasecmp(t.token[0], row.name) != 0)
            continue;
        // Filled separately and copied out only on success, so a refused line leaves cmd cleared
        // and never half filled.
        ControlCommand parsed{};
        parsed.kind = row.kind;
        if (!parse_args(line, n, row, t, parsed, message, len))
            return 0;
        *cmd = parsed;
        return 1;
    }
    tfp_snprintf(message, len, "unknown command %s", quote(t.token[0]).text);
    return 0;
}

int CONTROL_Apply(const struct ControlCommand *cmd, char *message, int len)
{
    if (len > 0)
        message[0] = '\0';
    if (cmd->kind == CONTROL_NONE)
        return 1;
    // Keeps a kind beyond the table from indexing past its end at kind - 1.
    if (cmd->kind > commands.size()) {
        tfp_snprintf(message, len, "%s", "no such command");
        return 0;
    }
    const CommandRow &row = commands[cmd->kind - 1];
    if (row.apply(*cmd, message, len))
        return 1;
    // Covers apply functions that return 0 without a text of their own.
    if (len > 0 && !message[0])
        tfp_snprintf(message, len, "'%s' could not be carried out", row.name);
    return 0;
}

void CONTROL_Poll(void)
{
    if (!hold_mask)
        return;
    const u32 now = CLOCK_getms();
    for (int b = BUT_NONE + 1; b < BUT_LAST; b++) {
        // The signed difference works across a wrap of the clock: with a deadline of 5 and now at
        // 0xFFFFFFFE it is -7, so not yet due. This needs holds far shorter than 2^31 ms, and the
        // table allows 60000.
        if ((hold_mask & BUTTON_MASK(b)) && static_cast<s32>(now - release_at[b]) >= 0) {
            hold_mask &= ~BUTTON_MASK(b);
            EMU_ReleaseButton(b);
        }
    }
}

int CONTROL_SetBaseDir(const char *dir)
{
    // On failure the old directory is dropped too, so relative paths are then used as given and
    // not joined to an outdated one.
    if (strlen(dir) >= sizeof base_dir) {
        base_dir[0] = '\0';
        return 0;
    }
    strcpy(base_dir, dir);
    return 1;
}

void CONTROL_Reset(void)
{
    // The deadlines can stay, since none is read without its bit in the mask.
    hold_mask = 0;
}
