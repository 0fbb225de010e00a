/* Test fixtures on files: a scratch directory that the test works in for
   its lifetime, and whole-file reading and writing. */
#ifndef VELMORA_SCRATCH_H
#define VELMORA_SCRATCH_H

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

/* Makes a fresh directory under /tmp, changes into it, and on destruction
   changes back and removes it with everything in it. */
class ScratchDir {
public:
    explicit ScratchDir(const char *tag)
    {
        if (!getcwd(old_cwd_, sizeof old_cwd_))
            abort();
        std::string pattern = std::string("/tmp/velmora-") + tag + "-XXXXXX";
        if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0)
            abort();
        path_ = pattern;
    }
    ~ScratchDir()
    {
        if (chdir(old_cwd_) != 0)
            abort();
        const std::string cmd = "rm -rf '" + path_ + "'";
        if (system(cmd.c_str()) != 0)
            fprintf(stderr, "could not remove %s\n", path_.c_str());
    }
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;
    const std::string &path() const { return path_; }

private:
    char old_cwd_[PATH_MAX] = {};
    std::string path_;
};

inline std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void write_file(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

/* Writes media/sound.ini (in the current directory) with one note per tune,
   tune i lasting (i + 1) x 10 ms, so the played tune can be told apart. */
inline void write_distinct_tunes(const char *const *sections, int count)
{
    std::string ini;
    for (int i = 0; i < count; i++)
        ini += std::string("[") + sections[i] + "]\na0=" + std::to_string((i + 1) * 10) + "\n";
    mkdir("media", 0755);
    write_file("media/sound.ini", ini);
}

#endif
