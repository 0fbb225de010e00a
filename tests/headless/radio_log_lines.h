/* The lines of a radio log file read back for tests: the time, the chip,
   the operation and its values, as a script reading the log sees them. */
#ifndef VELMORA_RADIO_LOG_LINES_H
#define VELMORA_RADIO_LOG_LINES_H

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common.h"

struct RadioLogLine {
    u64 us;
    std::string chip;
    std::string op;
    std::string values; /* the hex bytes as written, "" for none */
};

inline std::vector<RadioLogLine> read_radio_log(const std::string &path)
{
    std::vector<RadioLogLine> lines;
    std::ifstream in(path);
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream fields(text);
        RadioLogLine line{};
        fields >> line.us >> line.chip >> line.op;
        std::getline(fields, line.values);
        if (!line.values.empty() && line.values[0] == ' ')
            line.values.erase(0, 1);
        lines.push_back(line);
    }
    return lines;
}

/* The times of the lines of one chip's operation */
inline std::vector<u64> radio_log_times(const std::vector<RadioLogLine> &lines, const std::string &chip,
                                        const std::string &op)
{
    std::vector<u64> times;
    for (const RadioLogLine &line : lines)
        if (line.chip == chip && line.op == op)
            times.push_back(line.us);
    return times;
}

#endif
