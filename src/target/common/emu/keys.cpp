/* The emulated handset's keyboard and pointer: keys become button presses
   (which the button scan reads), stick and switch movements, power switch. */
#include "emu.h"

#include <algorithm>

#include "target.h"
#include "target/zud_orov10/capabilities.h"

namespace {

// Arrow and Escape codes lie far above the ASCII letters, so keymap stores u16 entries, and
// letters and special keys can share one table.
constexpr int KEY_LEFT = 0xFF51, KEY_UP = 0xFF52, KEY_RIGHT = 0xFF53, KEY_DOWN = 0xFF54;
constexpr int KEY_ESCAPE = 0xFF1B;

/* Key code of each button; index i is button i + 1. Zero-terminated. */
constexpr u16 keymap[19] = {
    'A', 'Q', 'D', 'E', 'S', 'W', 'F', 'R', 'G', 'T', 'H', 'Y',
    KEY_LEFT, KEY_RIGHT, KEY_DOWN, KEY_UP, 13, KEY_ESCAPE, 0,
};
// Pins three points of the table to the button enum: 'Q' at index 1 must be button 2, and Enter
// and Escape must sit at their buttons' numbers. Inserting a key in the middle breaks the build
// instead of shifting buttons silently.
static_assert(keymap[BUT_TRIM_LV_POS - 1] == 'Q' && keymap[BUT_ENTER - 1] == 13 &&
              keymap[BUT_EXIT - 1] == KEY_ESCAPE, "keymap follows the button numbering");

// pressed_by is indexed by button - 1, and EMU_KeyUp walks BUT_LAST - 1 entries of it.
static_assert(sizeof(GuiState::pressed_by) / sizeof(int) == BUT_LAST - 1, "one key code per button");

int get_button(int key, int shift)
{
    // With Shift a lower-case code becomes its capital, such as 'q' 113 to 'Q' 81, and finds its
    // button. Without Shift 'q' misses the table, which leaves it free to move a stick.
    if (shift && key > 96)
        key -= 32;
    for (int i = 0; keymap[i]; i++)
        if (keymap[i] == key)
            return i + 1;
    return BUT_NONE;
}

int lookup_button(const char *text, int key, int shift)
{
    // The typed text is tried first and the key code second. The cast keeps bytes above 127 from
    // turning negative; an empty text gives code 0, which matches no entry.
    int button = text ? get_button(static_cast<u8>(text[0]), shift) : BUT_NONE;
    if (button == BUT_NONE)
        button = get_button(key, shift);
    return button;
}

// A position runs from 0 to 10, so ten steps of 2000 span the 20000 between -10000 and 10000.
constexpr int STEPS = 10;
constexpr int STEP_VALUE = 2000;  /* channel scale of one key step */
constexpr int STEP_PERCENT = 100; /* channel scale of one percentage point */

/* The step field of a stick or knob, or none */
int *position_of(int input)
{
    // The null result also tells EMU_SetInput that an input is no stick or knob with a held value.
    switch (input) {
    case INP_AILERON: return &Gui.aileron;
    case INP_ELEVATOR: return &Gui.elevator;
    case INP_THROTTLE: return &Gui.throttle;
    case INP_RUDDER: return &Gui.rudder;
    case INP_AUX4: return &Gui.aux4;
    case INP_AUX5: return &Gui.aux5;
    default: return nullptr;
    }
}

/* A held input goes back to its key steps, from the step nearest its value */
void take_back(int &position)
{
    // Finds the input that owns this field by comparing addresses. Fields that position_of doesn't
    // list, such as aux2, match nothing and stay as they are.
    for (int input = INP_AILERON; input <= INP_AUX5; input++) {
        if (position_of(input) != &position || !(Gui.held_inputs & (1u << input)))
            continue;
        const int value = Gui.input_value[input] + 10000;
        // Adding half a step rounds to the nearest one: a held 3700 becomes 13700 above the low
        // end, and 14700 / 2000 gives step 7.
        position = std::clamp((value + STEP_VALUE / 2) / STEP_VALUE, 0, STEPS);
        Gui.held_inputs &= ~(1u << input);
    }
}

void step(int &position, int delta)
{
    // Must come before the change, so that a key moves on from the held value: 3700 becomes step
    // 7, and one key up then makes it 8.
    take_back(position);
    position = std::clamp(position + delta, 0, STEPS);
}


bool is_power_key(const char *text, int key)
{
    if (text && (text[0] == '\\' || text[0] == '\'') && text[1] == '\0')
        return true;
    return key == '\\' || key == '\'';
}

/* The keys of the sticks and knobs that are inputs: the input each moves
   and which way (a key step, or with Ctrl one percentage point) */
struct InputKey {
    char key;
    u8 input;
    s8 direction;
};
// Shared by stick_key and EMU_FineKey, so a coarse and a fine move of one key act on the same
// input. Each input here must have a case in position_of, because stick_key dereferences the
// result unchecked.
constexpr InputKey input_keys[] = {
    {'e', INP_THROTTLE, 1}, {'d', INP_THROTTLE, -1}, {'q', INP_ELEVATOR, 1}, {'a', INP_ELEVATOR, -1},
    {'w', INP_RUDDER, 1},   {'s', INP_RUDDER, -1},   {'r', INP_AILERON, 1},  {'f', INP_AILERON, -1},
    {'t', INP_AUX4, 1},     {'g', INP_AUX4, -1},     {'y', INP_AUX5, 1},     {'h', INP_AUX5, -1},
};

const InputKey *input_key(int key)
{
    for (const InputKey &row : input_keys)
        if (row.key == key)
            return &row;
    return nullptr;
}

void stick_key(int key)
{
    if (const InputKey *row = input_key(key)) {
        step(*position_of(row->input), row->direction);
        return;
    }
    switch (key) {
    case 'x': Gui.rud_dr = (Gui.rud_dr + 1) % 6; break;
    case 'c': Gui.ele_dr = (Gui.ele_dr + 1) % 6; break;
    case 'v':
        Gui.ail_dr = (Gui.ail_dr + 1) % 6;
        // dr follows the aileron switch here and in EMU_SetInput; change both together.
        Gui.dr = Gui.ail_dr;
        break;
    case 'z': Gui.gear = !Gui.gear; break;
    case 'b': Gui.mix = (Gui.mix + 1) % 3; break;
    case 'n': Gui.fmod = (Gui.fmod + 1) % 3; break;
    case 'o': step(Gui.aux2, 1); break;
    case 'l': step(Gui.aux2, -1); break;
    case 'p': step(Gui.aux3, 1); break;
    case ';': step(Gui.aux3, -1); break;
    case 'u': step(Gui.aux6, 1); break;
    case 'j': step(Gui.aux6, -1); break;
    case 'i': step(Gui.aux7, 1); break;
    case 'k': step(Gui.aux7, -1); break;
    case 'm': Gui.hold = !Gui.hold; break;
    case ',': Gui.trn = !Gui.trn; break;
    default: break;
    }
}

} // namespace

GuiState Gui;
// Scales are in units of 1/65536, so these defaults map a point to itself.
TouchScale calibration = {65536, 65536, 0, 0};

int EMU_KeyDown(const char *text, int key, int shift)
{
    // Buttons take precedence over the power key, and both over the sticks. The result is 1 even
    // for a key that does nothing.
    const int button = lookup_button(text, key, shift);
    if (button != BUT_NONE) {
        EMU_PressButton(button);
        // The raw key code is kept so that EMU_KeyUp finds the button even if Shift was let go
        // first.
        Gui.pressed_by[button - 1] = key;
        return 1;
    }
    if (is_power_key(text, key)) {
        Gui.powerdown = 1;
        return 1;
    }
    stick_key(key);
    return 1;
}

int EMU_NudgeInput(int input, int percent)
{
    if (input < INP_AILERON || input > INP_AUX5)
        return 0;
    constexpr int FULL = STEPS * STEP_VALUE / 2;
    // Starts from the value read now, not from the key step: 3700 and one percent give 3800.
    // Clamping in int before the cast keeps a large percent from wrapping in s16.
    const int value = CHAN_ReadInput(input) + percent * STEP_PERCENT;
    return EMU_SetInput(input, static_cast<s16>(std::clamp(value, -FULL, FULL)));
}

int EMU_FineKey(int key)
{
    const InputKey *row = input_key(key);
    return row && EMU_NudgeInput(row->input, row->direction);
}

int EMU_KeyUp(const char *, int key, int)
{
    // Matches by key code alone and doesn't stop at the first hit, so each button recorded under
    // this key is released.
    for (int i = 0; i < BUT_LAST - 1; i++) {
        if (Gui.pressed_by[i] == key) {
            EMU_ReleaseButton(i + 1);
            Gui.pressed_by[i] = 0;
        }
    }
    return 1;
}

int EMU_PressButton(int button)
{
    if (button <= BUT_NONE || button >= BUT_LAST)
        return 0;
    Gui.buttons |= BUTTON_MASK(button);
    Gui.unseen_presses |= BUTTON_MASK(button);
    // A press cancels a release still waiting for a scan; otherwise a tap followed by a hold would
    // drop the button at the next scan.
    Gui.pending_releases &= ~BUTTON_MASK(button);
    return 1;
}

int EMU_ReleaseButton(int button)
{
    if (button <= BUT_NONE || button >= BUT_LAST)
        return 0;
    /* a tap that came and went between two scans is seen by the next one */
    if (Gui.unseen_presses & BUTTON_MASK(button))
        Gui.pending_releases |= BUTTON_MASK(button);
    else
        Gui.buttons &= ~BUTTON_MASK(button);
    return 1;
}

int EMU_TapButton(int button)
{
    // The press is still unseen when the release comes, so the release is deferred and the next
    // scan reports the button as held.
    return EMU_PressButton(button) && EMU_ReleaseButton(button);
}

/* A button released before any scan saw it reads as held this once. */
u32 ScanButtons(void)
{
    // Copied before the pending releases are applied, which is what lets a short tap show up in
    // this scan and be gone in the next.
    const u32 held = Gui.buttons;
    if (Gui.pending_releases) {
        Gui.buttons &= ~Gui.pending_releases;
        Gui.pending_releases = 0;
    }
    Gui.unseen_presses = 0;
    return held;
}

static_assert(INP_AUX5 < static_cast<int>(std::tuple_size_v<decltype(Gui.input_value)>), "a value for each stick and knob");

int EMU_SetInput(int input, s16 value)
{
    if (position_of(input)) {
        Gui.input_value[input] = std::clamp<s16>(value, -10000, 10000);
        // The bit marks the input as set by value; take_back clears it when a key next steps that
        // input.
        Gui.held_inputs |= 1u << input;
        return 1;
    }
    // A switch is turned by a positive value for the wanted position. Zero or less changes
    // nothing, but is still accepted for switch inputs.
    if (value <= 0)
        return input >= INP_RUD_DR0 && input <= INP_FMOD2;
    // The position is the distance from the switch's first input, so INP_MIX2 gives 2; the inputs
    // of one switch must be numbered consecutively.
    switch (input) {
    case INP_RUD_DR0: case INP_RUD_DR1: Gui.rud_dr = input - INP_RUD_DR0; return 1;
    case INP_ELE_DR0: case INP_ELE_DR1: Gui.ele_dr = input - INP_ELE_DR0; return 1;
    case INP_AIL_DR0: case INP_AIL_DR1:
        Gui.ail_dr = input - INP_AIL_DR0;
        Gui.dr = Gui.ail_dr;
        return 1;
    case INP_GEAR0: case INP_GEAR1: Gui.gear = input - INP_GEAR0; return 1;
    case INP_MIX0: case INP_MIX1: case INP_MIX2: Gui.mix = input - INP_MIX0; return 1;
    case INP_FMOD0: case INP_FMOD1: case INP_FMOD2: Gui.fmod = input - INP_FMOD0; return 1;
    default: return 0;
    }
}

void EMU_Pointer(int down, int x, int y)
{
    if (!down) {
        Gui.mouse = 0;
        return;
    }
    Gui.mouse = 1;
    // A point outside the picture is pulled to its edge, so a drag that leaves the screen still
    // gives valid coordinates.
    x = std::clamp(x, 0, LCD_WIDTH - 1);
    y = std::clamp(y - IMAGE_YPOS, 0, LCD_HEIGHT - 1);
    // The product is formed in 64 bits, and the offset is added after scaling.
    Gui.mousex = static_cast<u16>(static_cast<s64>(x) * calibration.xscale / 65536 + calibration.xoffset);
    Gui.mousey = static_cast<u16>(static_cast<s64>(y) * calibration.yscale / 65536 + calibration.yoffset);
}
