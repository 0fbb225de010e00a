/* The USB HID protocol: the channels reported to a computer as a USB
   joystick, one 12-byte report every 50 ms. */
#include "config/model.h"
#include "mixer.h"
#include "protocol/interface.h"
#include "protocol/protocol.h"
#include "target.h"

/* Set when the host has taken the previous report */
volatile u8 PrevXferComplete;

namespace {

constexpr int REPORT_LEN = 12;
constexpr s32 REPORT_SCALE = 100; /* 100 % (10000) reads 100 */
constexpr s32 REPORT_MAX = 127;
constexpr u16 FIRST_DELAY = 1000;
constexpr u16 REPORT_DELAY = 50000;
static_assert(REPORT_LEN <= NUM_OUT_CHANNELS, "every report byte has a channel");

s8 packet[REPORT_LEN];
// Taken from the model at each start; a later change there has no effect until the next one.
int num_channels;

void build_report(void)
{
    for (int i = 0; i < REPORT_LEN; i++) {
        s32 v = 0;
        if (i < num_channels) {
            // 5000 reads 50; 15000 would read 150 and is cut to 127. Bytes past the model's
            // channel count stay 0.
            v = Channels[i] / REPORT_SCALE;
            v = v > REPORT_MAX ? REPORT_MAX : v < -REPORT_MAX ? -REPORT_MAX : v;
        }
        packet[i] = static_cast<s8>(v);
    }
}

u16 callback(void)
{
    // While the host has not taken the last report, nothing is built or queued; the next try, 50
    // ms later, uses the channel values of that moment.
    if (PrevXferComplete) {
        build_report();
        HID_Write(packet, REPORT_LEN);
    }
    return REPORT_DELAY;
}

void initialize(void)
{
    CLOCK_StopTimer();
    num_channels = Model.num_channels;
    // No report is outstanding at the start, so the first callback may send at once.
    PrevXferComplete = 1;
    HID_Enable();
    CLOCK_StartTimer(FIRST_DELAY, callback);
}

} // namespace

uintptr_t USBHID_Cmds(enum ProtoCmds cmd)
{
    switch (cmd) {
    case PROTOCMD_INIT:
    case PROTOCMD_BIND:
        initialize();
        break;
    case PROTOCMD_DEINIT:
        HID_Disable();
        break;
    default:
        break;
    }
    return PROTOCOL_AnswerFromRow(PROTOCOL_TABLE[PROTOCOL_USBHID], cmd);
}
