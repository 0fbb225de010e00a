/* What a WAV file of the buzzer holds, as a listener would tell it: the
   notes (pitch from the wave's crossings, start, end, loudness) and the
   silence between them. */
#ifndef VELMORA_WAV_NOTES_H
#define VELMORA_WAV_NOTES_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct WavSound {
    bool ok = false;        /* a 16-bit mono PCM file */
    unsigned rate = 0;
    std::vector<int16_t> samples;
    double ms(size_t frame) const { return 1000.0 * static_cast<double>(frame) / rate; }
    size_t frame(double ms) const { return static_cast<size_t>(ms * rate / 1000.0); }
};

inline unsigned wav_le(const std::string &d, size_t at, int bytes)
{
    unsigned v = 0;
    for (int i = bytes - 1; i >= 0; i--)
        v = v << 8 | static_cast<unsigned char>(d[at + i]);
    return v;
}

inline WavSound read_wav(const std::string &path)
{
    WavSound wav;
    std::ifstream in(path, std::ios::binary);
    const std::string d{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (d.size() < 12 || d.compare(0, 4, "RIFF") != 0 || d.compare(8, 4, "WAVE") != 0)
        return wav;
    bool format = false;
    for (size_t at = 12; at + 8 <= d.size();) {
        const std::string id = d.substr(at, 4);
        const size_t len = wav_le(d, at + 4, 4);
        if (at + 8 + len > d.size())
            return wav;
        if (id == "fmt ") {
            format = wav_le(d, at + 8, 2) == 1 && wav_le(d, at + 10, 2) == 1 && wav_le(d, at + 22, 2) == 16;
            wav.rate = wav_le(d, at + 12, 4);
        } else if (id == "data" && format) {
            for (size_t i = 0; i + 1 < len; i += 2)
                wav.samples.push_back(static_cast<int16_t>(wav_le(d, at + 8 + i, 2)));
            wav.ok = true;
            return wav;
        }
        at += 8 + len + (len & 1);
    }
    return wav;
}

struct HeardNote {
    double start_ms, end_ms;
    double freq;
    int peak;   /* largest sample, in absolute value */
    double length() const { return end_ms - start_ms; }
};

/* The notes: runs of upward crossings of one period (a crossing between
   two notes, of neither period, belongs to none); a note ends where the
   next one's wave begins, or where silence (zero samples) begins. */
inline std::vector<HeardNote> heard_notes(const WavSound &wav)
{
    const std::vector<int16_t> &s = wav.samples;
    std::vector<double> up;  /* upward crossings, to a fraction of a sample */
    for (size_t i = 1; i < s.size(); i++)
        if (s[i - 1] <= 0 && s[i] > 0)
            up.push_back(static_cast<double>(i - 1) + static_cast<double>(-s[i - 1]) / (s[i] - s[i - 1]));
    /* the first zero sample after a crossing, two in a row */
    auto silence_after = [&](double at) {
        size_t i = static_cast<size_t>(at) + 1;
        while (i + 1 < s.size() && !(s[i] == 0 && s[i + 1] == 0))
            i++;
        return static_cast<double>(i);
    };
    std::vector<HeardNote> notes;
    size_t first = 0;
    while (first + 3 < up.size()) {
        const double silence = silence_after(up[first]);
        size_t last = first + 1;
        double sum = up[first + 1] - up[first];
        while (last + 1 < up.size() && up[last + 1] < silence) {
            const double p = up[last + 1] - up[last];
            const double mean = sum / static_cast<double>(last - first);
            if (std::fabs(p - mean) > 0.03 * mean)
                break;
            sum += p;
            last++;
        }
        if (last - first < 3) {
            first++;  /* a crossing between two notes */
            continue;
        }
        const double mean = sum / static_cast<double>(last - first);
        const bool joined = last + 1 < up.size() && up[last + 1] < silence;
        const double end = joined ? up[last + 1] : silence;
        HeardNote note;
        note.freq = wav.rate / mean;
        note.start_ms = 1000.0 * up[first] / wav.rate;
        note.end_ms = 1000.0 * end / wav.rate;
        note.peak = 0;
        for (size_t i = static_cast<size_t>(up[first]); i < static_cast<size_t>(end) && i < s.size(); i++)
            note.peak = std::max(note.peak, std::abs(static_cast<int>(s[i])));
        notes.push_back(note);
        first = last + 1;
    }
    return notes;
}

/* The largest sample between two times (0: silence). */
inline int wav_peak(const WavSound &wav, double from_ms, double to_ms)
{
    int peak = 0;
    for (size_t i = wav.frame(from_ms); i < wav.frame(to_ms) && i < wav.samples.size(); i++)
        peak = std::max(peak, std::abs(static_cast<int>(wav.samples[i])));
    return peak;
}

#endif
