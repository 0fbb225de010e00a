/* The data logger: datalog.bin (headers naming the rate and sources, then
   records of the chosen values) and its sampling. */
#include "datalog.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <sys/types.h>

#include "config/model.h"
#include "config/sources.h"
#include "mixer.h"
#include "target.h"
#include "target/common/emu/printf.h"
#include "telemetry.h"
#include "timer.h"

namespace {

constexpr std::array<u32, DATALOG_NUM_RATES> sample_rate = {1000, 5000, 10000, 30000, 60000};

constexpr const char DATALOG_FILE[] = "datalog.bin";

/* A header: its mark, the format number, the rate index and the source mask. */
constexpr u8 HEADER_MARK = 1;
constexpr u8 HEADER_FORMAT = 10;
constexpr int HEADER_SIZE = 3 + sizeof(datalog::source);
static_assert(HEADER_SIZE == 12, "header size");
/* A record starts with this byte; a block starting with 0 ends the data. */
constexpr u8 RECORD_MARK = 0xFF;
constexpr u8 END_MARK = 0;
/* A settings change holds the next record back by this long. */
constexpr u32 SETTINGS_DELAY_MS = 4000;
/* A switch counts as on above -90 %. */

/* Bytes each source takes in a record. */
constexpr std::array<u8, DLOG_LAST> source_size = [] {
    std::array<u8, DLOG_LAST> size{};
    for (int i = 0; i < DLOG_LAST; i++) {
        if (i < DLOG_INPUTS)
            size[i] = 2;  /* timers, telemetry */
        else if (i < DLOG_GPSLOC)
            size[i] = 1;  /* percent of an input or channel */
        else if (i == DLOG_GPSLOC)
            size[i] = 8;  /* latitude, longitude */
        else
            size[i] = 4;
    }
    return size;
}();
constexpr int MAX_RECORD = [] {
    int total = 0;
    for (u8 s : source_size)
        total += s;
    return total;
}();
static_assert(MAX_RECORD == 96, "record with every source");

/* Offsets and lengths of the file in 64 bits, whatever size it has. */
static_assert(sizeof(off_t) >= 8, "64-bit file offsets");

struct Logger {
    FILE *fh;           /* datalog.bin, or none */
    s64 dlog_size;      /* its length */
    u16 data_size;      /* record size (without its mark) of the current mask */
    u32 next_update;    /* clock time of the next sample */
    u8 need_header;     /* a header goes before the next record */
    u8 header_rate;     /* rate and mask of the last header written */
    u8 header_source[sizeof(datalog::source)];
};
Logger dlog;

bool selected(const u8 *src, int idx)
{
    return src[idx / 8] & (1 << (idx % 8));
}

/* The value of a switch source, negated when inverted. */
s32 source_value(u8 src)
{
    const u8 n = src & SOURCE_MASK;
    const s32 v = n <= NUM_INPUTS ? MIXER_GetInputs()[n] : MIXER_GetChannel(n - FIRST_CHANNEL_SOURCE, APPLY_SAFETY);
    return (src & SOURCE_INVERTED) ? -v : v;
}

/* An input or channel in whole percent, in one signed byte. */
s8 percent(int idx)
{
    const int src = idx - DLOG_INPUTS + 1;
    const int first_channel = FIRST_CHANNEL_SOURCE;
    s32 v = (src >= first_channel && src < first_channel + NUM_CHANNELS)
                ? MIXER_GetChannel(static_cast<u8>(src - first_channel),
                                   static_cast<enum LimitMask>(APPLY_SCALAR | APPLY_SAFETY))
                : MIXER_GetInputs()[src];
    v /= 100;
    if (v < -128)
        v = -128;
    if (v > 127)
        v = 127;
    return static_cast<s8>(v);
}

u8 *put_le(u8 *p, u32 v, int bytes)
{
    for (int i = 0; i < bytes; i++)
        *p++ = static_cast<u8>(v >> (8 * i));
    return p;
}

void write_header()
{
    std::array<u8, HEADER_SIZE> h{};
    h[0] = HEADER_MARK;
    h[1] = HEADER_FORMAT;
    h[2] = Model.datalog.rate;
    memcpy(&h[3], Model.datalog.source, sizeof Model.datalog.source);
    fwrite(h.data(), 1, h.size(), dlog.fh);
    dlog.header_rate = Model.datalog.rate;
    memcpy(dlog.header_source, Model.datalog.source, sizeof dlog.header_source);
    dlog.need_header = 0;
}

void write_record()
{
    std::array<u8, 1 + MAX_RECORD> r{};
    u8 *p = r.data();
    *p++ = RECORD_MARK;
    for (int i = 0; i < DLOG_LAST; i++) {
        if (!selected(Model.datalog.source, i))
            continue;
        u32 v;
        if (i < DLOG_TELEMETRY)
            v = static_cast<u32>(TIMER_GetValue(static_cast<u8>(i - DLOG_TIMERS)) / 1000);
        else if (i < DLOG_INPUTS)
            v = static_cast<u32>(TELEMETRY_GetValue(i - DLOG_TELEMETRY + 1));
        else if (i < DLOG_GPSLOC)
            v = static_cast<u32>(percent(i));
        else if (i == DLOG_GPSLOC) {
            p = put_le(p, static_cast<u32>(TELEMETRY_GetValue(TELEM_GPS_LAT)), 4);
            v = static_cast<u32>(TELEMETRY_GetValue(TELEM_GPS_LONG));
        } else {
            constexpr std::array<int, 3> items = {TELEM_GPS_ALT, TELEM_GPS_SPEED, TELEM_GPS_TIME};
            v = static_cast<u32>(TELEMETRY_GetValue(items[i - DLOG_GPSALT]));
        }
        p = put_le(p, v, i == DLOG_GPSLOC ? 4 : source_size[i]);
    }
    fwrite(r.data(), 1, static_cast<size_t>(p - r.data()), dlog.fh);
}

/* The offset where the logged data ends: the first block starting with 0,
   or the end of the file; a last block cut short ends at the file's end. */
s64 find_end(s64 length)
{
    s64 pos = 0;
    int record = 0;  /* record size under the last header seen */
    while (pos < length) {
        std::array<u8, HEADER_SIZE> block{};
        if (fseeko(dlog.fh, static_cast<off_t>(pos), SEEK_SET) != 0 ||
            fread(block.data(), 1, block.size(), dlog.fh) == 0 || block[0] == END_MARK)
            return pos;
        if (block[0] == RECORD_MARK) {
            pos += 1 + record;
        } else {
            record = DATALOG_GetSize(&block[3]);
            pos += HEADER_SIZE;
        }
    }
    return length;
}

} // namespace

void DATALOG_Init()
{
    if (dlog.fh)
        fclose(dlog.fh);
    dlog.fh = nullptr;
    dlog.next_update = 0;
    dlog.need_header = 1;
    /* The file is made at its full size outside the handset; never create it. */
    dlog.fh = fopen(DATALOG_FILE, "r+b");
    if (!dlog.fh)
        return;
    setvbuf(dlog.fh, nullptr, _IONBF, 0);
    fseeko(dlog.fh, 0, SEEK_END);
    dlog.dlog_size = ftello(dlog.fh);
    fseeko(dlog.fh, static_cast<off_t>(find_end(dlog.dlog_size)), SEEK_SET);
    dlog.data_size = DATALOG_GetSize(Model.datalog.source);
    tfp_printf("num data: %d data size: %d\n", DLOG_LAST, DATALOG_GetSize(nullptr));
    dlog.next_update = CLOCK_getms();
}

u8 DATALOG_IsEnabled()
{
    const u8 sw = Model.datalog.enable;
    return sw != 0 && source_value(sw) > SOURCE_ON;
}

void DATALOG_Update()
{
    if (!dlog.fh || !DATALOG_IsEnabled())
        return;
    const u32 now = CLOCK_getms();
    if (static_cast<s32>(now - dlog.next_update) < 0)
        return;
    /* A model read, copied or reset since the last header changes the
       records: they get a header of their own. */
    if (dlog.header_rate != Model.datalog.rate ||
        memcmp(dlog.header_source, Model.datalog.source, sizeof dlog.header_source) != 0)
        dlog.need_header = 1;
    dlog.data_size = DATALOG_GetSize(Model.datalog.source);
    const int needed = 1 + dlog.data_size + (dlog.need_header ? HEADER_SIZE : 0);
    if (DATALOG_Remaining() < needed)
        return;
    if (dlog.need_header)
        write_header();
    const u8 rate = Model.datalog.rate < DATALOG_NUM_RATES ? Model.datalog.rate : 0;
    dlog.next_update = now + sample_rate[rate];
    write_record();
}

void DATALOG_UpdateState()
{
    dlog.next_update = CLOCK_getms() + SETTINGS_DELAY_MS;
    dlog.data_size = DATALOG_GetSize(Model.datalog.source);
    dlog.need_header = 1;
}

void DATALOG_Reset()
{
    if (!dlog.fh)
        return;
    fempty(dlog.fh);
    DATALOG_UpdateState();
}

s64 DATALOG_Remaining()
{
    if (!dlog.fh)
        return 0;
    const s64 left = dlog.dlog_size - ftello(dlog.fh);
    return left > 0 ? left : 0;
}

u16 DATALOG_GetSize(const u8 *src)
{
    int total = 0;
    for (int i = 0; i < DLOG_LAST; i++)
        if (!src || selected(src, i))
            total += source_size[i];
    return static_cast<u16>(total);
}
