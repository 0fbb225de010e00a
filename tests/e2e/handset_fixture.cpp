// The end-to-end fixture: scratch directory, private X server, the program under
// test, and the waits that compare its window with reference pictures.
#include "handset_fixture.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace e2e {

namespace {

// The window size is at zoom 1; start_program multiplies it by window_zoom(). START_TIME limits
// each start-up wait separately, and also each run of a reference renderer.
constexpr int WINDOW_WIDTH = 576, WINDOW_HEIGHT = 306;
constexpr auto START_TIME = std::chrono::seconds(5);

// Parameterized tests have slashes in their names, which would act as directories in the failure
// pictures' file names. It needs a running test, as there is no current test info otherwise.
std::string test_name()
{
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char &c : name)
        if (c == '/')
            c = '_';
    return name;
}

}  // namespace

// Inputs count from 1 and fill a first column of ten, then a second. Input 12 gives i = 11, so x
// is 486 and y is 5 + 20 * 1 = 25.
Readout input_readout(int input)
{
    const int i = input - 1;
    return {"input " + std::to_string(input), i <= 9 ? 346 : 486, 5 + 20 * (i <= 9 ? i : i - 10), 60, 15};
}

// Three columns of four, so channel must be 1 to 12 to stay inside column_x. Channel 7 gives c =
// 6: column 1, row 2, hence x 406 and y 221 + 40 = 261.
Readout channel_readout(int channel)
{
    static constexpr int column_x[3] = {306, 406, 516};
    const int c = channel - 1;
    return {"channel " + std::to_string(channel), column_x[c / 4], 221 + 20 * (c % 4), 50, 15};
}

void HandsetTest::SetUp()
{
    signal(SIGPIPE, SIG_IGN);  // a reader of our output that goes away must not end us before the clean-up
    // mkdtemp writes the final name over the X characters, so it needs a modifiable buffer, and
    // pattern then holds the real path.
    std::string pattern = (fs::temp_directory_path() / "velmora-e2e-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    root_ = dir_ + "/filesystem/zere10";
    if (with_filesystem()) {
        fs::create_directories(dir_ + "/filesystem");
        fs::copy(VELMORA_SOURCE_DIR "/filesystem/zere10", root_, fs::copy_options::recursive);
    }
    // Runs after the copy and before the program starts, so a test can change the files the
    // program will find.
    prepare(root_);

    x_ = std::make_unique<XServer>(dir_);
    start_program();
}

void HandsetTest::start_program()
{
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    out_ = std::make_unique<PipeReader>(fds[0]);
    // Appending keeps the earlier error output if a test starts the program again in the same
    // directory.
    const int err = open((dir_ + "/program.err").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    SpawnOptions options;
    options.cwd = dir_;
    options.stdout_fd = fds[1];
    options.stderr_fd = err;
    std::vector<std::string> argv = {EMU_BINARY};
    for (const std::string &arg : program_args())
        argv.push_back(arg);
    std::vector<std::string> env = x_->env();
    for (const std::string &entry : program_env()) {
        // The name keeps its '=', so an entry "FOO=1" replaces FOO but leaves FOOBAR alone.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        std::erase_if(env, [&name](const std::string &e) { return e.rfind(name, 0) == 0; });
        env.push_back(entry);
    }
    pid_ = spawn(argv, env, options);
    // With the parent's copy closed, the program's end shows up as end of file in out_.
    close(fds[1]);
    close(err);

    // The start line is awaited before the window, so a program that fails early is reported
    // together with its output.
    ASSERT_TRUE(out_->wait_for_line(std::regex(started_line()), after(START_TIME)))
        << "the program did not print " << started_line() << "; its output:\n" << out_->text();
    window_ = x_->wait_window_of(pid_, after(START_TIME));
    ASSERT_NE(window_, 0u) << "the program showed no window";
    const auto g = x_->geometry(window_);
    ASSERT_EQ(g.width, WINDOW_WIDTH * window_zoom());
    ASSERT_EQ(g.height, WINDOW_HEIGHT * window_zoom());
    // Key presses need the focus, so no test body begins before the window has it.
    ASSERT_TRUE(x_->focus(window_, after(START_TIME))) << "the window does not take the keyboard focus";
}

// The order matters: the program is stopped first, the logs are printed while their directory
// still exists, and the X server goes before the directory it was given. It also has to cope with
// a SetUp that stopped halfway, hence the checks on pid_, out_ and dir_.
void HandsetTest::TearDown()
{
    if (pid_ > 0)
        kill_and_reap(pid_);
    if (HasFailure()) {
        std::cerr << "--- program standard output:\n" << (out_ ? out_->text() : "")
                  << "--- program standard error:\n" << read_file(dir_ + "/program.err")
                  << "--- Xvfb log:\n" << read_file(dir_ + "/xvfb.log");
    }
    out_.reset();
    x_.reset();
    if (!dir_.empty()) {
        // With an error code, remove_all reports a failed deletion there instead of throwing out
        // of the clean-up.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
}

void HandsetTest::press(const std::string &keys) { x_->key(keys); }

// The pause follows every press, the last one too, so the program has had key_pause to react when
// this returns.
void HandsetTest::key(const std::string &name, int times)
{
    for (int i = 0; i < times; i++) {
        press(name);
        std::this_thread::sleep_for(key_pause);
    }
}

// Returns the text as written, so a test can compare the file with it later. The 10 is the length
// of "language=0". A missing entry is reported with EXPECT, since ASSERT cannot be used in a
// function that returns a value; the file is then written back unchanged.
std::string HandsetTest::set_missing_language(const std::string &root) const
{
    std::string tx = read_file(root + "/tx.ini");
    const size_t at = tx.find("language=0");
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos)
        tx.replace(at, 10, "language=3");
    std::ofstream(root + "/tx.ini", std::ios::binary | std::ios::trunc) << tx;
    return tx;
}

// A deadline of now makes this a single look without waiting.
bool HandsetTest::running() { return !wait_exit(pid_, Clock::now()); }

std::optional<int> HandsetTest::exit_status(std::chrono::milliseconds within)
{
    const auto status = wait_exit(pid_, after(within));
    // The child has been reaped and its pid may be given to another process, so TearDown must no
    // longer signal it.
    if (status)
        pid_ = -1;
    return status;
}

namespace {

// User plus system time of the process, in clock ticks.
long cpu_ticks(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The program's name stands in parentheses and may itself contain spaces or a ')', so fields
    // can be counted only from the last one.
    const size_t end_of_name = stat.rfind(')');
    if (end_of_name == std::string::npos)
        return -1;
    // Skipping ") " leaves field 3 as the first one read, which is why the count starts at 3;
    // utime is field 14 and stime field 15.
    std::istringstream fields(stat.substr(end_of_name + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; i++) {
        if (i == 14)
            utime = std::stol(field);
        else if (i == 15)
            stime = std::stol(field);
    }
    return utime + stime;
}

}  // namespace

// The share of one processor: 50 ticks in one second at 100 ticks per second give 0.5, and several
// busy threads can exceed 1. It divides by the measured time, as a sleep may last longer than
// asked. -1 means that the process could not be read.
double HandsetTest::cpu_share(std::chrono::milliseconds span)
{
    const long before = cpu_ticks(pid_);
    const auto start = Clock::now();
    std::this_thread::sleep_for(span);
    const long after_span = cpu_ticks(pid_);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (before < 0 || after_span < 0)
        return -1;
    return static_cast<double>(after_span - before) / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
}

// An empty picture stands for a window that could not be read as an LCD; the callers test for
// that.
LcdArt HandsetTest::lcd_now()
{
    const LcdReading reading = read_lcd(x_->grab(window_));
    return reading.error.empty() ? reading.art : LcdArt{};
}

// Samples every 20 ms and restarts the quiet period at each change. When the time runs out it
// returns the latest picture even though it has not settled, and that picture may be empty.
LcdArt HandsetTest::lcd_settled(std::chrono::milliseconds quiet, std::chrono::milliseconds within)
{
    const auto deadline = after(within);
    LcdArt last = lcd_now();
    auto since = Clock::now();
    while (Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        LcdArt now = lcd_now();
        if (now != last) {
            last = std::move(now);
            since = Clock::now();
        } else if (Clock::now() - since >= quiet) {
            break;
        }
    }
    return last;
}

::testing::AssertionResult HandsetTest::lcd_matches_golden(const std::string &name, std::chrono::milliseconds within,
                                                         int first_ignored_row)
{
    const std::string path = std::string(VELMORA_SOURCE_DIR) + "/tests/e2e/golden/" + name + ".txt";
    const char *update = getenv("VELMORA_UPDATE_GOLDEN");
    // In update mode the settled picture becomes the new golden file and nothing is compared, so
    // the test passes whatever the LCD shows.
    if (update && update[0] == '1') {
        std::ofstream out(path, std::ios::binary);
        for (const std::string &row : lcd_settled(std::chrono::milliseconds(400), within))
            out << row << "\n";
        return ::testing::AssertionSuccess();
    }
    LcdArt expected;
    std::ifstream in(path, std::ios::binary);
    for (std::string row; std::getline(in, row);)
        expected.push_back(row);
    // A file that cannot be opened yields no rows, so this one check covers a missing picture and
    // one of the wrong height.
    if (expected.size() != LCD_HEIGHT)
        return ::testing::AssertionFailure() << "no golden picture " << path;
    // With no row to ignore, the full comparison does the work and also saves the window on
    // failure.
    if (first_ignored_row >= LCD_HEIGHT)
        return lcd_shows(expected, within);
    const auto cut = [first_ignored_row](LcdArt art) {
        art.resize(static_cast<size_t>(first_ignored_row));
        return art;
    };
    expected = cut(expected);
    const auto deadline = after(within);
    LcdArt seen;
    do {
        seen = lcd_now();
        // The height is checked before cutting because resize would pad an empty picture with
        // empty rows. The loop tests after grabbing, so even a zero wait compares once.
        if (seen.size() == LCD_HEIGHT && cut(seen) == expected)
            return ::testing::AssertionSuccess();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (Clock::now() < deadline);
    return ::testing::AssertionFailure() << "the LCD's rows 0 to " << first_ignored_row - 1 << " differ from " << path
                                         << "\n" << lcd_difference(expected, seen.empty() ? seen : cut(seen));
}

// An unreadable grab does not count as a change; only a readable, different picture does.
bool HandsetTest::lcd_leaves(const LcdArt &art, std::chrono::milliseconds within)
{
    const auto deadline = after(within);
    do {
        const LcdArt now = lcd_now();
        if (!now.empty() && now != art)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (Clock::now() < deadline);
    return false;
}

void HandsetTest::start_on_model(const std::string &root, int number) const
{
    std::string tx = read_file(root + "/tx.ini");
    // The newline is part of the search so that "current_model=12" does not match; with it the
    // text is 16 characters long. If it is absent, the assertion returns before the file is
    // written.
    const size_t at = tx.find("current_model=1\n");
    ASSERT_NE(at, std::string::npos) << tx;
    tx.replace(at, 16, "current_model=" + std::to_string(number) + "\n");
    std::ofstream(root + "/tx.ini", std::ios::binary | std::ios::trunc) << tx;
}

// Lines passed over on the way to the match are used up. Without a match the result names the
// pattern, so a failed comparison shows what was awaited.
std::string HandsetTest::next_line(const char *pattern, std::chrono::seconds within)
{
    const auto line = output().wait_for_line(std::regex(pattern), after(within));
    return line.value_or("(none: " + std::string(pattern) + ")");
}

// A file that cannot be opened reads as empty text, which lets TearDown print logs that may not
// have been created.
std::string HandsetTest::read_file(const std::string &path) const
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string HandsetTest::bundled_tx_ini() const { return read_file(VELMORA_SOURCE_DIR "/filesystem/zere10/tx.ini"); }

const Picture &HandsetTest::reference(int width, int height, const std::string &text)
{
    // Each reference costs a run of the renderer, so it is kept under its size and text, for
    // example "60x15:" followed by the text.
    const std::string key = std::to_string(width) + "x" + std::to_string(height) + ":" + text;
    auto found = references_.find(key);
    if (found != references_.end())
        return found->second;
    Picture picture = render({READOUT_REF, std::to_string(width), std::to_string(height), text});
    if (picture.width != width || picture.height != height)
        throw std::runtime_error("the reference read-out for \"" + text + "\" has the wrong size");
    return references_.emplace(key, std::move(picture)).first->second;
}

Picture HandsetTest::close_question_reference()
{
    Picture question = render({CHOICE_REF});
    // The reference took the keyboard focus to draw its dialog as a focused one.
    if (!x_->focus(window_, after(START_TIME)))
        throw std::runtime_error("the window does not take the keyboard focus back");
    return question;
}

// The renderer runs on the same X server as the program under test, so both pictures come from the
// same display. A raw wait status of 0 means a normal exit with code 0; run itself throws if the
// renderer is too slow.
Picture HandsetTest::render(const std::vector<std::string> &argv)
{
    const auto result = run(argv, x_->env(), after(START_TIME));
    const auto picture = parse_ppm(result.out);
    if (result.status != 0 || !picture)
        throw std::runtime_error(argv[0] + " drew no picture");
    return *picture;
}

// The test's name keeps pictures of different tests apart, and the returned path goes into the
// failure message.
std::string HandsetTest::save_failure(const std::string &what, const Picture &picture)
{
    fs::create_directories(E2E_FAILURE_DIR);
    std::string path = std::string(E2E_FAILURE_DIR) + "/" + test_name() + "-" + what + ".ppm";
    for (char &c : path)
        if (c == ' ')
            c = '_';
    std::ofstream(path, std::ios::binary) << to_ppm(picture);
    return path;
}

::testing::AssertionResult HandsetTest::shows(const Readout &readout, const std::string &text,
                                              std::chrono::milliseconds within)
{
    // The reference is fetched before the deadline is set, so a first rendering does not use up
    // the time the program has.
    const Picture &expected = reference(readout.width, readout.height, text);
    const auto deadline = after(within);
    Picture actual;
    do {
        actual = x_->grab(window_, readout.x, readout.y, readout.width, readout.height);
        // The comparison is exact, so the read-out has to match the reference in every pixel of
        // its rectangle.
        if (actual == expected)
            return ::testing::AssertionSuccess();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (Clock::now() < deadline);
    return ::testing::AssertionFailure()
           << readout.name << " does not show \"" << text << "\" (seen: " << save_failure(readout.name, actual)
           << ", expected: " << save_failure(readout.name + "-expected", expected) << ")";
}

::testing::AssertionResult HandsetTest::window_shows(unsigned long window, const Picture &expected,
                                                    const std::string &what, std::chrono::milliseconds within)
{
    const auto deadline = after(within);
    Picture actual;
    do {
        // Grabs the whole of the given window, which need not be the program's main one.
        actual = x_->grab(window);
        if (actual == expected)
            return ::testing::AssertionSuccess();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (Clock::now() < deadline);
    return ::testing::AssertionFailure() << what << " does not look as expected (seen: " << save_failure(what, actual)
                                         << ", expected: " << save_failure(what + "-expected", expected) << ")";
}

::testing::AssertionResult HandsetTest::lcd_shows(const LcdArt &expected, std::chrono::milliseconds within)
{
    const auto deadline = after(within);
    Picture picture;
    LcdReading reading;
    do {
        // The picture is kept beside its reading so that the saved file is the very grab the
        // message describes.
        picture = x_->grab(window_);
        reading = read_lcd(picture);
        if (reading.error.empty() && reading.art == expected)
            return ::testing::AssertionSuccess();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (Clock::now() < deadline);
    auto failure = ::testing::AssertionFailure();
    failure << "the LCD does not show the expected picture (window: " << save_failure("window", picture) << ")\n";
    // A reading error is added to the message because the difference alone would not tell an
    // unreadable window from a wrong picture.
    if (!reading.error.empty())
        failure << reading.error << "\n";
    return failure << lcd_difference(expected, reading.art);
}

}  // namespace e2e
