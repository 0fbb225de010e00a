/* Golden LCD pictures: a 128 x 64 picture as ASCII art ('#' lit, '.' unlit)
   compared with a file under the test sources, or rewritten on request. */
#ifndef VELMORA_GOLDEN_H
#define VELMORA_GOLDEN_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "headless.h"

/* Compares the LCD with VELMORA_SOURCE_DIR/tests/<name>. With the variable
   VELMORA_UPDATE_GOLDEN=1 in the environment the file is written instead
   (check the new picture by eye before committing it). */
inline ::testing::AssertionResult LcdMatchesGolden(const std::string &name)
{
    const std::string path = std::string(VELMORA_SOURCE_DIR) + "/tests/" + name;
    const std::string picture = HEADLESS_LcdPicture();
    const char *update = getenv("VELMORA_UPDATE_GOLDEN");
    if (update && update[0] == '1') {
        std::ofstream(path, std::ios::binary) << picture;
        return ::testing::AssertionSuccess();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return ::testing::AssertionFailure() << "no golden picture " << path << "; the LCD shows:\n" << picture;
    std::stringstream expected;
    expected << in.rdbuf();
    if (expected.str() == picture)
        return ::testing::AssertionSuccess();
    /* the rows that differ, with a marker line under each */
    std::string diff;
    std::istringstream want(expected.str()), got(picture);
    std::string w, g;
    for (int row = 0; std::getline(want, w) && std::getline(got, g); row++) {
        if (w == g)
            continue;
        std::string marks(g.size(), ' ');
        for (size_t i = 0; i < g.size(); i++)
            if (i >= w.size() || w[i] != g[i])
                marks[i] = '^';
        diff += "row " + std::to_string(row) + "\n want " + w + "\n got  " + g + "\n      " + marks + "\n";
    }
    return ::testing::AssertionFailure() << "the LCD differs from " << path << ":\n" << diff
                                         << "whole picture:\n" << picture;
}

#endif
