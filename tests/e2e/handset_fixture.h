// The end-to-end fixture: the real handset program in its own Xvfb, started in a
// scratch copy of the filesystem tree, with helpers to press keys and read the window.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "picture.h"
#include "x_server.h"

namespace e2e {

// A read-out field of the window, by its place.
struct Readout {
    std::string name;
    int x, y, width, height;
};
Readout input_readout(int input);     // inputs 1 to 20
Readout channel_readout(int channel); // channels 1 to 12

constexpr auto SETTLE = std::chrono::seconds(3);  // the longest any screen change may take

class HandsetTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Whether the scratch directory holds a copy of the bundled filesystem tree.
    virtual bool with_filesystem() const { return true; }
    // The output line after which the program is taken as started.
    virtual const char *started_line() const { return "^Contrast: "; }
    // Changes the scratch tree (its filesystem root is `root`) before the program starts.
    virtual void prepare(const std::string &root) { (void)root; }
    // The program's arguments after its path (it runs in the scratch directory).
    virtual std::vector<std::string> program_args() const { return {}; }
    // The window's zoom: its size in multiples of 576 x 306.
    virtual int window_zoom() const { return 1; }
    // Environment variables ("NAME=VALUE") the program gets in place of the test's own.
    virtual std::vector<std::string> program_env() const { return {}; }

    // Starts the program again in the same scratch tree (after it ended).
    void start_program();

    // Real key strokes (xdotool syntax: "e", "shift+q", "apostrophe", "Escape").
    void press(const std::string &keys);
    // `times` strokes of `name`, each followed by key_pause for the handset to take it.
    void key(const std::string &name, int times = 1);
    std::chrono::milliseconds key_pause{250};

    // Waits until the field shows exactly `text`, drawn as FLTK draws that text in such a field.
    ::testing::AssertionResult shows(const Readout &readout, const std::string &text,
                                     std::chrono::milliseconds within = SETTLE);
    // Waits until the whole window shows `expected`.
    ::testing::AssertionResult window_shows(unsigned long window, const Picture &expected, const std::string &what,
                                            std::chrono::milliseconds within = SETTLE);
    // The close question as FLTK draws it with this window's texts (the window keeps the focus).
    Picture close_question_reference();
    // Waits until the LCD shows `expected`.
    ::testing::AssertionResult lcd_shows(const LcdArt &expected, std::chrono::milliseconds within = SETTLE);
    // What the LCD shows now (empty art when it cannot be read).
    LcdArt lcd_now();
    // Waits until the LCD has shown the same picture for `quiet`; that picture.
    LcdArt lcd_settled(std::chrono::milliseconds quiet = std::chrono::milliseconds(400),
                       std::chrono::milliseconds within = SETTLE);
    // Compares the LCD with the ASCII art in tests/e2e/golden/<name>.txt; with
    // VELMORA_UPDATE_GOLDEN=1 the settled picture is written there instead.
    // Rows from `first_ignored_row` on are left out of the comparison (a version text
    // that changes with every build).
    ::testing::AssertionResult lcd_matches_golden(const std::string &name, std::chrono::milliseconds within = SETTLE,
                                                  int first_ignored_row = LCD_HEIGHT);
    // Waits until the LCD shows something other than `art`.
    bool lcd_leaves(const LcdArt &art, std::chrono::milliseconds within = SETTLE);
    // Waits for the program to end; its wait status, if it did.
    std::optional<int> exit_status(std::chrono::milliseconds within = SETTLE);
    bool running();
    // Share of one core the program used over `span` (user and system time).
    double cpu_share(std::chrono::milliseconds span);

    std::string read_file(const std::string &path) const;
    // Sets a language whose file is missing in the scratch tree's settings (from
    // prepare()): the start sets language 0, so the settings change and a
    // power-off saves them. The settings file as written.
    std::string set_missing_language(const std::string &root) const;
    // Makes bundled model `number` the current model of the scratch tree (from prepare()).
    void start_on_model(const std::string &root, int number) const;
    // The next output line matching `pattern`, or "(none: pattern)" when none comes in time.
    std::string next_line(const char *pattern, std::chrono::seconds within = std::chrono::seconds(20));
    std::string tx_ini() const { return read_file(root_ + "/tx.ini"); }
    std::string bundled_tx_ini() const;

    const std::string &scratch() const { return dir_; }
    const std::string &root() const { return root_; }
    XServer &x() { return *x_; }
    pid_t pid() const { return pid_; }
    unsigned long window() const { return window_; }
    PipeReader &output() { return *out_; }

private:
    const Picture &reference(int width, int height, const std::string &text);
    Picture render(const std::vector<std::string> &argv);
    std::string save_failure(const std::string &what, const Picture &picture);

    std::string dir_, root_;
    std::unique_ptr<XServer> x_;
    pid_t pid_ = -1;
    std::unique_ptr<PipeReader> out_;
    unsigned long window_ = 0;
    std::map<std::string, Picture> references_;
};

// The handset started on bundled model `Number`.
template <int Number>
class BundledModelTest : public HandsetTest {
protected:
    void prepare(const std::string &root) override { start_on_model(root, Number); }
};

}  // namespace e2e
