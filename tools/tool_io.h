/* File reading and writing shared by the data tools: whole files in,
   whole files out, with a message on failure. */
#ifndef VELMORA_TOOLS_TOOL_IO_H
#define VELMORA_TOOLS_TOOL_IO_H

#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

inline bool TOOL_ReadFile(const char *path, std::string &text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << path << ": cannot be read\n";
        return false;
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    text = buf.str();
    return true;
}

inline bool TOOL_WriteFile(const char *path, const std::string &data)
{
    std::ofstream out(path, std::ios::binary);
    out << data;
    if (!out) {
        std::cerr << path << ": cannot be written\n";
        return false;
    }
    return true;
}

inline bool TOOL_WriteFile(const char *path, const std::vector<uint8_t> &data)
{
    return TOOL_WriteFile(path, std::string(data.begin(), data.end()));
}

#endif
