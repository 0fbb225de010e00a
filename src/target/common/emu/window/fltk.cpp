/* The handset's window: the magnified LCD picture, the input and channel
   read-outs, the handset's controls, keyboard and pointer events, and the
   close question. */
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Output.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>

#include "config/language.h"
#include "config/tx.h"
#include "target/common/emu/emu.h"
#include "inputs.h"
#include "main.h"
#include "mixer.h"
#include "target.h"
#include "target/common/emu/outside/control.h"
#include "target/common/emu/outside/control_channel.h"
#include "target/common/emu/window/emu_settings.h"
#include "target/common/emu/outside/gamepad.h"
#include "target/common/emu/outside/joystick.h"
#include "target/common/emu/window/picture_zoom.h"
#include "target/common/emu/printf.h"
#include "target/common/emu/window/snapshot_folder.h"
#include "target/common/emu/window/window_controls.h"
#include "target/zud_orov10/capabilities.h"

namespace {

class mywin : public Fl_Window {
public:
    mywin(int w, int h) : Fl_Window(w, h, WINDOW_TITLE) {}
    int handle(int event) override;
    void resize(int x, int y, int w, int h) override;
};

/* The LCD picture. A push damages only the changed area, and a draw for
   that damage alone sends only that area to the X server. */
class image_box : public Fl_Box {
public:
    image_box(int x, int y, int w, int h) : Fl_Box(x, y, w, h) {}
    void damage_area(const LcdArea &area);
    void draw() override;

private:
    /* the window's zoom: picture pixels per pixel of Gui.image */
    int zoom() const { return w() / IMAGE_WIDTH > 1 ? w() / IMAGE_WIDTH : 1; }
    void draw_zoomed(int left, int top, int width, int height);
    LcdArea pending = {LCD_WIDTH, LCD_HEIGHT, -1, -1};
};

/* Room for the picture at the biggest zoom */
std::array<u8, IMAGE_WIDTH * EMU_ZOOM_MAX * IMAGE_HEIGHT * EMU_ZOOM_MAX * 3> zoomed;

/* The read-outs' text and label sizes at zoom 1 */
constexpr int READOUT_TEXT_SIZE = 10, READOUT_LABEL_SIZE = 14;
int window_zoom = 1;

mywin *main_window;
image_box *image;
int image_ypos;
char input_labels[NUM_TX_INPUTS][10];
char channel_labels[NUM_OUT_CHANNELS][8];

/* The control that took the pointer's press, until its release */
control_widget *grabbed;

void take_snapshot(void)
{
    char path[1024], message[CONTROL_MESSAGE_LEN];
    if (EMU_SaveTimedSnapshot(path, sizeof path, message, sizeof message))
        tfp_printf("Snapshot saved: %s\n", path);
    else
        tfp_fprintf(stderr, "%s\n", message);
}

/* The window's own keys: 1 when key is one of them */
int window_key(int key)
{
    switch (key) {
    case FL_F + 1:
        HELP_Show();
        return 1;
    case FL_F + 2:
        EmulatorSettings.sprung = !EmulatorSettings.sprung;
        tfp_printf("Sprung sticks %s\n", EmulatorSettings.sprung ? "on" : "off");
        return 1;
    case FL_F + 12:
        take_snapshot();
        return 1;
    default:
        return 0;
    }
}

int mywin::handle(int event)
{
    const int shift = Fl::event_state(FL_SHIFT) ? 1 : 0;
    switch (event) {
    case FL_KEYDOWN:
        if (HELP_Shown()) {
            HELP_Hide();
            return 1;
        }
        if (window_key(Fl::event_key()))
            return 1;
        if (Fl::event_state(FL_CTRL) && EMU_FineKey(Fl::event_key()))
            return 1;
        return EMU_KeyDown(Fl::event_text(), Fl::event_key(), shift);
    case FL_KEYUP:
        return EMU_KeyUp(Fl::event_text(), Fl::event_key(), shift);
    case FL_PUSH:
        if (HELP_Shown()) {
            HELP_Hide();
            return 1;
        }
        grabbed = PANEL_At(Fl::event_x(), Fl::event_y());
        if (grabbed)
            return grabbed->handle(event), 1;
        EMU_Pointer(1, Fl::event_x(), Fl::event_y());
        return 1;
    case FL_DRAG:
        if (grabbed)
            return grabbed->handle(event), 1;
        EMU_Pointer(1, Fl::event_x(), Fl::event_y());
        return 1;
    case FL_RELEASE:
        if (grabbed) {
            grabbed->handle(event);
            grabbed = nullptr;
            return 1;
        }
        EMU_Pointer(0, 0, 0);
        return 1;
    case FL_MOUSEWHEEL:
        if (control_widget *control = PANEL_At(Fl::event_x(), Fl::event_y()))
            return control->handle(event), 1;
        return Fl_Window::handle(event);
    case FL_SHORTCUT:
        /* A key reaches the window as a shortcut when the window has no
           keyboard focus of its own (the pointer over it under a window
           manager that gives it none, or none at all): it takes the focus,
           so that the key's release comes too, and the key is the
           handset's (Escape is EXIT, not the close question). */
        if (Fl::focus() == nullptr) {
            Fl::focus(this);
            return handle(FL_KEYDOWN);
        }
        return Fl_Window::handle(event);
    case FL_FOCUS:
    case FL_UNFOCUS:
        return 1;
    default:
        return Fl_Window::handle(event);
    }
}

/* The window at a whole multiple of its size (the window manager's steps
   give those; any other size takes the zoom it holds whole): the children
   are scaled with it, the read-outs' text here. */
void mywin::resize(int x, int y, int w, int h)
{
    Fl_Window::resize(x, y, w, h);
    const int zoom = std::clamp(std::min(w / WINDOW_WIDTH, h / WINDOW_HEIGHT), EMU_ZOOM_MIN, EMU_ZOOM_MAX);
    if (zoom == window_zoom)
        return;
    window_zoom = zoom;
    EmulatorSettings.zoom = zoom;
    for (Fl_Output *out : Gui.raw) {
        out->textsize(READOUT_TEXT_SIZE * zoom);
        out->labelsize(READOUT_LABEL_SIZE * zoom);
    }
    for (Fl_Output *out : Gui.final) {
        out->textsize(READOUT_TEXT_SIZE * zoom);
        out->labelsize(READOUT_LABEL_SIZE * zoom);
    }
    redraw();
}

void image_box::damage_area(const LcdArea &area)
{
    if (area.left < pending.left)
        pending.left = area.left;
    if (area.top < pending.top)
        pending.top = area.top;
    if (area.right > pending.right)
        pending.right = area.right;
    if (area.bottom > pending.bottom)
        pending.bottom = area.bottom;
    const int scale = LCD_ZOOM * zoom();
    damage(FL_DAMAGE_USER1, x() + area.left * scale, y() + area.top * scale, (area.right - area.left + 1) * scale,
           (area.bottom - area.top + 1) * scale);
}

/* An area of Gui.image (its pixels) drawn at the window's zoom */
void image_box::draw_zoomed(int left, int top, int width, int height)
{
    const int z = zoom();
    EMU_ZoomPicture(Gui.image.data(), IMAGE_WIDTH * 3, left, top, width, height, z, zoomed.data(), width * z * 3);
    fl_draw_image(zoomed.data(), x() + left * z, y() + top * z, width * z, height * z, 3, width * z * 3);
}

/* Any other damage (exposure, a redraw of the window) draws it all, past
   the exposed part too: from then on the window shows the whole picture
   as it is now. */
void image_box::draw()
{
    if (!(damage() & ~FL_DAMAGE_USER1) && pending.left <= pending.right) {
        const int left = pending.left * LCD_ZOOM, top = pending.top * LCD_ZOOM;
        const int width = (pending.right - pending.left + 1) * LCD_ZOOM;
        const int height = (pending.bottom - pending.top + 1) * LCD_ZOOM;
        if (zoom() > 1)
            draw_zoomed(left, top, width, height);
        else
            fl_draw_image(Gui.image.data() + (top * IMAGE_WIDTH + left) * 3, x() + left, y() + top, width, height, 3,
                          IMAGE_WIDTH * 3);
    } else {
        fl_push_no_clip();
        if (zoom() > 1)
            draw_zoomed(0, 0, IMAGE_WIDTH, IMAGE_HEIGHT);
        else
            fl_draw_image(Gui.image.data(), x(), y(), w(), h(), 3, 0);
        fl_pop_clip();
        LCD_ShownWhole();
    }
    pending = {LCD_WIDTH, LCD_HEIGHT, -1, -1};
}

/* The read-outs follow their values at most every READOUT_MS, and only a
   value that changed is formatted and shown again. */
constexpr u32 READOUT_MS = 100;
constexpr int NUM_READOUTS = NUM_TX_INPUTS + NUM_OUT_CHANNELS;
s32 shown_values[NUM_READOUTS];
u32 readouts_at;

void set_readout(int index, Fl_Output *out, s16 value)
{
    if (shown_values[index] == value)
        return;
    shown_values[index] = value;
    char text[16];
    EMU_FormatReadout(text, sizeof text, value);
    out->value(text);
}

void update_channels(void *)
{
    if (!Gui.raw[0])
        return;
    const u32 now = CLOCK_getms();
    if (now - readouts_at < READOUT_MS)
        return;
    readouts_at = now;
    for (int i = 0; i < NUM_TX_INPUTS; i++)
        set_readout(i, Gui.raw[i], CHAN_ReadInput(i + 1));
    for (int i = 0; i < NUM_OUT_CHANNELS; i++)
        set_readout(NUM_TX_INPUTS + i, Gui.final[i], Channels[i]);
    PANEL_Follow();
}

/* How often the open close question looks for a stop signal. */
constexpr double STOP_CHECK_S = 0.1;

/* A stop signal while the close question is open takes the power switch's
   way out: the question goes, and the changed files are saved. */
void give_way_to_stop(void *)
{
    if (!EMU_StopRequested()) {
        Fl::repeat_timeout(STOP_CHECK_S, give_way_to_stop);
        return;
    }
    if (Fl_Window *question = Fl::modal())
        question->hide();
}

void close_window(Fl_Widget *, void *)
{
    char save_label[64];
    tfp_snprintf(save_label, sizeof save_label, "%s && %s\n", _tr("Save"), _tr("Exit"));
    int saved = 1;
    Fl::add_timeout(STOP_CHECK_S, give_way_to_stop);
    const int answer = fl_choice(" ", save_label, _tr("Exit"), nullptr);
    Fl::remove_timeout(give_way_to_stop);
    if (answer == 0 || EMU_StopRequested())
        saved = MAIN_SaveChanged();
    MAIN_Exit(saved);
}

const char *input_label(int input)
{
    char *label = input_labels[input - 1];
    if (input <= 4)
        tfp_snprintf(label, sizeof input_labels[0], "%s", tx_stick_names[input - 1]);
    else
        INPUT_SourceName(label, sizeof input_labels[0], static_cast<u8>(input));
    return label;
}

} // namespace

void LCD_Init(void)
{
    Fl::visual(FL_RGB);
    main_window = new mywin(WINDOW_WIDTH, WINDOW_HEIGHT);
    image_ypos = IMAGE_YPOS;
    image = new image_box(0, image_ypos, IMAGE_WIDTH, IMAGE_HEIGHT);
    memset(&Gui, 0, sizeof Gui);
    Gui.last_redraw = CLOCK_getms();
    for (int i = 0; i < NUM_TX_INPUTS; i++) {
        const int x = i <= 9 ? 346 : 486;
        const int y = 5 + 20 * (i <= 9 ? i : i - 10);
        Gui.raw[i] = new Fl_Output(x, y, 60, 15, input_label(i + 1));
        Gui.raw[i]->textsize(10);
    }
    for (int r = 0; r < 4; r++) {
        static constexpr int column_x[3] = {306, 406, 516};
        for (int c = 0; c < 3; c++) {
            const int ch = r + 4 * c;
            tfp_snprintf(channel_labels[ch], sizeof channel_labels[0], "Ch%d", ch + 1);
            Gui.final[ch] = new Fl_Output(column_x[c], 221 + 20 * r, 50, 15, channel_labels[ch]);
            Gui.final[ch]->textsize(10);
        }
    }
    /* the knobs and switches where they were at the last power-off */
    EMU_PlaceControls(&EmulatorSettings);
    PANEL_Build();
    HELP_Build(WINDOW_WIDTH, WINDOW_HEIGHT);
    main_window->end();
    /* bigger in whole multiples of its size, by the option or the corner */
    main_window->resizable(main_window);
    main_window->size_range(WINDOW_WIDTH, WINDOW_HEIGHT, WINDOW_WIDTH * EMU_ZOOM_MAX, WINDOW_HEIGHT * EMU_ZOOM_MAX,
                            WINDOW_WIDTH, WINDOW_HEIGHT, 1);
    if (EmulatorSettings.zoom > 1)
        main_window->size(WINDOW_WIDTH * EmulatorSettings.zoom, WINDOW_HEIGHT * EmulatorSettings.zoom);
    main_window->show();
    main_window->callback(close_window);
    /* no value is shown yet, and the first pass shows them all */
    for (s32 &value : shown_values)
        value = INT32_MIN;
    readouts_at = CLOCK_getms() - READOUT_MS;
    Fl::add_check(update_channels);
    Fl::wait();
    Gui.init = 1;
}

/* The event pass damages the due area first: FLTK runs the check callbacks
   and draws what is damaged before it reads the pending events. Timed keys
   and the joystick are read here too, so that what they move is seen by the
   same pass as the keys (never from the tick), and so is the game controller; the control channel's lines
   are taken at the power-switch check, between drawings. */
void WINDOW_Check(void)
{
    LcdArea area;
    if (LCD_TakeDueArea(CLOCK_getms(), &area))
        image->damage_area(area);
    Fl::check();
    CONTROL_Poll();
    JOYSTICK_Poll();
    GAMEPAD_Poll();
}

void WINDOW_Push(void)
{
    LcdArea area;
    if (LCD_TakeChangedArea(CLOCK_getms(), &area)) {
        image->damage_area(area);
        Fl::flush();
    }
}
