/* The WAV format: a RIFF header with one "fmt " chunk (PCM, mono, 16 bits)
   and one "data" chunk, every number little-endian. */
#include "target/common/emu/sound/wav_file.h"

#include <cerrno>

namespace {

// Keeps a sound file readable while it grows: WAV_Create writes a header for zero samples,
// WAV_Append adds samples and counts them in frames, and WAV_Sync goes back and rewrites the
// header from that count. WAV_Close syncs a last time before it lets go of the file. Once failed
// is set, appends are refused and the close reports 0.
constexpr u32 HEADER_BYTES = 44;
constexpr u32 SAMPLE_BYTES = 2;
constexpr u32 MAX_FRAMES = (0xFFFFFFFFu - HEADER_BYTES) / SAMPLE_BYTES;
constexpr u32 RIFF_SIZE_AT = 4;
constexpr u32 DATA_SIZE_AT = 40;
constexpr u32 CHUNK_FRAMES = 512;

void put16(u8 *at, u32 v)
{
    at[0] = static_cast<u8>(v);
    at[1] = static_cast<u8>(v >> 8);
}

void put32(u8 *at, u32 v)
{
    put16(at, v & 0xFFFF);
    put16(at + 2, v >> 16);
}

void make_header(u8 *h, u32 rate, u32 frames)
{
    const u32 data = frames * SAMPLE_BYTES;
    const u8 tags[] = "RIFF....WAVEfmt ";
    for (int i = 0; i < 16; i++)
        h[i] = tags[i];
    // The RIFF length leaves out the tag and itself, 8 bytes: 36 for an empty file, 36 + 1024 =
    // 1060 for 512 samples. It replaces the first four dots of tags.
    put32(h + RIFF_SIZE_AT, HEADER_BYTES - 8 + data);
    put32(h + 16, 16);                    /* fmt chunk length */
    put16(h + 20, 1);                     /* PCM */
    put16(h + 22, 1);                     /* mono */
    put32(h + 24, rate);
    put32(h + 28, rate * SAMPLE_BYTES);   /* bytes per second */
    put16(h + 32, SAMPLE_BYTES);          /* bytes per frame */
    put16(h + 34, 16);                    /* bits per sample */
    h[36] = 'd', h[37] = 'a', h[38] = 't', h[39] = 'a';
    put32(h + DATA_SIZE_AT, data);
}

} // namespace

int WAV_Create(WavFile *wav, const char *path, u32 rate)
{
    *wav = WavFile{nullptr, rate, 0, 0};
    FILE *fh = fopen(path, "wb");
    if (!fh)
        return 0;
    u8 header[HEADER_BYTES];
    make_header(header, rate, 0);
    if (fwrite(header, 1, sizeof header, fh) != sizeof header || fflush(fh) != 0) {
        // fclose may change errno, from which the caller learns why the write failed.
        const int saved = errno;
        fclose(fh);
        errno = saved;
        return 0;
    }
    wav->fh = fh;
    return 1;
}

int WAV_Append(WavFile *wav, const s16 *samples, u32 n)
{
    if (!wav->fh || wav->failed)
        return 0;
    // Written as a subtraction because frames + n could wrap; frames never exceeds MAX_FRAMES.
    if (n > MAX_FRAMES - wav->frames) {
        wav->failed = 1;  /* a WAV file holds no more than 4 GiB */
        return 0;
    }
    u8 bytes[CHUNK_FRAMES * SAMPLE_BYTES];
    while (n) {
        const u32 part = n < CHUNK_FRAMES ? n : CHUNK_FRAMES;
        for (u32 i = 0; i < part; i++)
            put16(bytes + i * SAMPLE_BYTES, static_cast<u16>(samples[i]));
        if (fwrite(bytes, SAMPLE_BYTES, part, wav->fh) != part) {
            wav->failed = 1;
            return 0;
        }
        // Counted only once the whole chunk is taken, so a header written after a failure leaves
        // the broken chunk out.
        wav->frames += part;
        samples += part;
        n -= part;
    }
    return 1;
}

int WAV_Sync(WavFile *wav)
{
    if (!wav->fh)
        return 0;
    u8 header[HEADER_BYTES];
    make_header(header, wav->rate, wav->frames);
    // The position goes back behind the last counted sample, or the next append would overwrite
    // the start of the data.
    const long end = static_cast<long>(HEADER_BYTES + wav->frames * SAMPLE_BYTES);
    const bool ok = fseek(wav->fh, 0, SEEK_SET) == 0 && fwrite(header, 1, sizeof header, wav->fh) == sizeof header &&
                    fseek(wav->fh, end, SEEK_SET) == 0 && fflush(wav->fh) == 0;
    if (!ok)
        wav->failed = 1;
    return ok;
}

int WAV_Close(WavFile *wav)
{
    if (!wav->fh)
        return 0;
    const bool synced = WAV_Sync(wav);
    const bool closed = fclose(wav->fh) == 0;
    wav->fh = nullptr;
    return synced && closed && !wav->failed;
}
