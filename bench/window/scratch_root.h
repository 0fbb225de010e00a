/* The window benchmarks' private copy of the bundled tree, so that the
   program they start locks and may write only files of its own. */
#ifndef VELMORA_BENCH_SCRATCH_ROOT_H
#define VELMORA_BENCH_SCRATCH_ROOT_H

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../bench_lcd.h"

/* A fresh folder under /tmp named after the benchmark, holding
   filesystem/zere10; "" when it cannot be made. */
inline std::string bench_scratch_copy(const std::string &name)
{
    namespace fs = std::filesystem;
    std::string pattern = "/tmp/velmora-" + name + "-XXXXXX";
    if (!mkdtemp(pattern.data()))
        return "";
    const fs::path root = fs::path(pattern) / "filesystem" / "zere10";
    fs::create_directories(root);
    fs::copy(bench_source_dir() + "/filesystem/zere10", root, fs::copy_options::recursive);
    return pattern;
}

#endif
