/* The fuzz targets' scratch space: one directory per run in which every
   input is tried, removed at exit, and putting an input or a bundled file
   into a file there. */
#ifndef VELMORA_FUZZ_SCRATCH_H
#define VELMORA_FUZZ_SCRATCH_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <unistd.h>

#include "pages/common/_dialogs.h"
#include "pages/common/_main_page.h"

namespace fuzz {

inline std::string &scratch_path()
{
    static std::string path;
    return path;
}

inline int &home_fd()
{
    static int fd = -1;
    return fd;
}

inline void remove_scratch()
{
    if (fchdir(home_fd()) == 0) {
        std::error_code ignored;
        std::filesystem::remove_all(scratch_path(), ignored);
    }
}

/* Changes into the run's scratch directory, made on the first call with
   the given sub-directories; the fuzzer's own paths stay relative to the
   directory it was started in (leave_scratch goes back there). Returns
   true on the first call. */
inline bool enter_scratch(const char *tag, std::initializer_list<const char *> subdirs = {})
{
    bool first = false;
    if (home_fd() < 0) {
        const char *tmp = getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/velmora-fuzz-" + tag + "-XXXXXX";
        home_fd() = open(".", O_RDONLY | O_DIRECTORY);
        if (home_fd() < 0 || !mkdtemp(pattern.data()))
            abort();
        scratch_path() = pattern;
        for (const char *sub : subdirs)
            std::filesystem::create_directories(scratch_path() + "/" + sub);
        atexit(remove_scratch);
        /* the names and dialogs the screen gives the firmware in the program;
           a target that calls nothing of the pages does not link them in */
        PAGE_RegisterLayoutNames();
        PAGE_RegisterProtocolDialogs();
        first = true;
    }
    if (chdir(scratch_path().c_str()) != 0)
        abort();
    return first;
}

inline void leave_scratch()
{
    if (fchdir(home_fd()) != 0)
        abort();
}

inline void write_input(const char *path, const uint8_t *data, size_t size)
{
    FILE *fh = fopen(path, "wb");
    if (!fh || fwrite(data, 1, size, fh) != size || fclose(fh) != 0)
        abort();
}

/* Copies a file of the bundled filesystem (VELMORA_FILESYSTEM, the build
   passes its path) to the same path below the current directory. */
inline void copy_bundled(const char *path)
{
    std::error_code error;
    std::filesystem::copy_file(std::string(VELMORA_FILESYSTEM) + "/" + path, path,
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        fprintf(stderr, "cannot copy the bundled %s: %s\n", path, error.message().c_str());
        abort();
    }
}

} // namespace fuzz

#endif
