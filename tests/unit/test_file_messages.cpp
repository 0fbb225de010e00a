/* Messages that quote text of a file: control bytes, terminal escapes and
   bytes outside well-formed UTF-8 reach the output only as \xNN, while the
   messages about readable files stay as they were. */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "config/display.h"
#include "config/ini.h"
#include "config/language.h"
#include "config/model.h"
#include "config/tx.h"
#include "headless.h"
#include "misc.h"
#include "saved_globals.h"
#include "scratch.h"
#include "screen/lcd_gfx.h"
#include "screen/lcd_string.h"

namespace {

/* What each reader is given, by file. */
enum Reader { TX, THEME, MODEL, LAYOUT, LANGUAGE };

std::string read_with(Reader reader, const std::string &text)
{
    HEADLESS_TakeOutput();
    switch (reader) {
    case TX:
        write_file("tx.ini", text);
        CONFIG_LoadTx();
        break;
    case THEME:
        write_file("media/config.ini", text);
        memset(FontNames, 0, sizeof FontNames);
        CONFIG_ReadDisplay();
        break;
    case MODEL:
        write_file("m.ini", text);
        clear_model(1);
        CONFIG_ParseModelFile("m.ini", &Model);
        break;
    case LAYOUT:
        write_file("layout/l.ini", text);
        CONFIG_ReadLayout("layout/l.ini");
        break;
    case LANGUAGE:
        write_file("language/lang1.txt", text);
        CONFIG_ReadLang(1);
        break;
    }
    return HEADLESS_TakeOutput();
}

/* Output that a terminal shows as text: no control byte but the line
   ends, and nothing that escaping would change. */
::testing::AssertionResult is_plain_text(const std::string &output)
{
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        const std::string line = output.substr(start, end - start);
        for (unsigned char c : line)
            if (c < 0x20 || c == 0x7F)
                return ::testing::AssertionFailure() << "control byte " << int(c) << " in: " << line;
        std::vector<char> shown(ESCAPED_SIZE(static_cast<int>(line.size())));
        MISC_EscapeText(shown.data(), static_cast<int>(shown.size()), line.c_str());
        if (line != shown.data())
            return ::testing::AssertionFailure() << "not plain text: " << shown.data();
        start = end + 1;
    }
    return ::testing::AssertionSuccess();
}

class FileMessages : public GlobalsTest {
protected:
    ScratchDir scratch{"messages"};
    void SetUp() override
    {
        for (const char *dir : {"media", "layout", "language"})
            ASSERT_EQ(mkdir(dir, 0755), 0);
        HEADLESS_Reset();
    }
    void TearDown() override
    {
        CONFIG_ReadLang(0);
        remove("media/config.ini");
        memset(FontNames, 0, sizeof FontNames);
        CONFIG_ReadDisplay();
        LCD_SetFont(0);
        clear_model(1);
        HEADLESS_Reset();
    }
};

TEST_F(FileMessages, QuotedTextsOfEachReader)
{
    const std::string esc_line = "\x1b[2J\x1b]0;title\x07";
    struct Case {
        Reader reader;
        std::string text;
        std::string output;
    } cases[] = {
        /* well-formed texts: the messages stay as they always were */
        {TX, "colour=1\n", "Unknown values section:  key: colour\n"},
        {TX, "[calibrate0]\nmax=1\n", "calibrate0: Unknown Calibration\n"},
        {TX, "[t\xC3\xA9l\xC3\xA9]\n\xE2\x82\xAC=1\n", "Unknown values section: t\xC3\xA9l\xC3\xA9 key: \xE2\x82\xAC\n"},
        {THEME, "[listbox]\nbg_bar=ff00ff ; note\n", "Could not handle [listbox] bg_bar=ff00ff\n"},
        {THEME, "[fontXnone]\nfont=x\n", "Couldn't parse font: fontXnone\n"},
        {THEME, "[g\xC3\xA9n\xC3\xA9ral]\nk=\xE2\x82\xAC 5\n", "Could not handle [g\xC3\xA9n\xC3\xA9ral] k=\xE2\x82\xAC 5\n"},
        {MODEL, "[mixer]\nsrc=Rotor\n", "mixer: Could not parse Source Rotor\n"},
        {MODEL, "[radio]\nprotocol=Caf\xC3\xA9\n", "Unknown protocol: Caf\xC3\xA9\n"},
        {MODEL, "[heli\xE2\x82\xAC]\nx=1\n", "Unknown Section: 'heli\xE2\x82\xAC'\n"},
        {LAYOUT, "[gui-128x64]\nquickpage2=Nowhere\n", "gui-128x64: Unknown page 'Nowhere' for quickpage2\n"},
        {LANGUAGE, "Deutsch\n:Yes %d\nJa\n", "Translation takes other arguments, skipped: Yes %d\n"},
        /* control bytes, terminal escapes and DEL */
        {TX, "[calibrate\x1b[2J\x1b[31m\x07]\nmax=1\n", "calibrate\\x1b[2J\\x1b[31m\\x07: Unknown Calibration\n"},
        {TX, "co\x7flour=1\n", "Unknown values section:  key: co\\x7flour\n"},
        {TX, "[calibrate9\x01]\nmax=1\n", "calibrate9\\x01: Only 6 calibrations are supported\n"},
        {THEME, "[x\x1b]\nk\tey=v\x1b[0m\n", "Could not handle [x\\x1b] k\\x09ey=v\\x1b[0m\n"},
        {THEME, "[font:\x9b" "31m]\nfont=x\n", "Couldn't parse font: font:\\x9b31m\n"},
        {MODEL, "[mixer]\nsrc=" + esc_line + "\n", "mixer: Could not parse Source \\x1b[2J\\x1b]0;title\\x07\n"},
        {MODEL, "[channel\x1b]\nmin=1\n", "Unknown Channel: channel\\x1b\n"},
        {MODEL, "[channel1]\nw\x08\x08=1\n", "channel1: Unknown key: w\\x08\\x08\n"},
        {MODEL, "[radio]\ntx_power=\xC2\x9B" "2J\n", "Unknown Tx power: \\xc2\\x9b2J\n"},
        {MODEL, "[trim1]\npos=\xff\xfe\n", "trim1: Could not parse Button \\xff\\xfe\n"},
        {MODEL, "[timer\x07" "3]\ntype=x\n", "Unknown Timer: timer\\x07" "3\n"},
        {MODEL, "icon=a\x1b" "b/c\n", "Invalid icon name: a\\x1b" "b/c\n"},
        {LAYOUT, "[gui-128x64]\nBargraph=\x1b" "1\n", "Could not parse coordinates from Bargraph=\\x1b" "1\n"},
        {LAYOUT, "[gui\x7f]\nquickpage9=x\n", "gui\\x7f: Only 4 quickpages are supported\n"},
        {LANGUAGE, "Deutsch\n:Yes\x1b[5m %d\nJa\n", "Translation takes other arguments, skipped: Yes\\x1b[5m %d\n"},
        /* bytes of no valid UTF-8 sequence next to valid ones */
        {MODEL, "[mixer]\nsrc=AIL\nmuxtype=\xC3\xA9\xC3\xE2\x82" "A\x80\n",
         "mixer: Unknown Mux type: \xC3\xA9\\xc3\\xe2\\x82" "A\\x80\n"},
        {THEME, "[bad\xED\xA0\x80]\nk=\xF4\x90\x80\x80\n", "Could not handle [bad\\xed\\xa0\\x80] k=\\xf4\\x90\\x80\\x80\n"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(read_with(c.reader, c.text), c.output) << c.text;
    }
}

TEST_F(FileMessages, LongestTextsAreQuotedWhole)
{
    /* A value fills the 199 characters of a line ("src=" and 195 bytes):
       every byte is escaped. */
    const std::string controls(195, '\x01');
    std::string shown;
    for (size_t i = 0; i < controls.size(); i++)
        shown += "\\x01";
    EXPECT_EQ(read_with(MODEL, "[mixer]\nsrc=" + controls + "\n"), "mixer: Could not parse Source " + shown + "\n");

    const std::string section(49, '\x1b');
    std::string shown_section;
    for (size_t i = 0; i < section.size(); i++)
        shown_section += "\\x1b";
    EXPECT_EQ(read_with(THEME, "[" + section + "]\nk=v\n"), "Could not handle [" + shown_section + "] k=v\n");

    /* A language line of 299 characters, the longest taken. */
    const std::string english = std::string(296, '\x7f') + "%d";
    std::string shown_english;
    for (int i = 0; i < 296; i++)
        shown_english += "\\x7f";
    EXPECT_EQ(read_with(LANGUAGE, "D\n:" + english + "\nJa\n"),
              "Translation takes other arguments, skipped: " + shown_english + "%d\n");
}

TEST_F(FileMessages, ImagePaths)
{
    LCD_DrawImageFromFile(0, 0, "modelico/\x1b[2J.bmp");
    LCD_DrawImageFromFile(0, 0, "modelico/h\xC3\xA9li.bmp");
    EXPECT_EQ(HEADLESS_TakeOutput(), "DEBUG: LCD_DrawWindowedImageFromFile: Image not found: modelico/\\x1b[2J.bmp\n"
                                     "DEBUG: LCD_DrawWindowedImageFromFile: Image not found: modelico/h\xC3\xA9li.bmp\n");

    /* A 4 x 3 image of 5-6-5 pixels, asked for a window beyond its width. */
    std::string bmp(70 + 3 * 8, '\0');
    auto put32 = [&bmp](size_t at, u32 v) {
        for (int i = 0; i < 4; i++)
            bmp[at + i] = static_cast<char>(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(10, 70);
    put32(18, 4);
    put32(22, 3);
    put32(26, 1 | (16 << 16)); /* one plane, 16 bits per pixel */
    put32(30, 3);
    put32(54, 0xF800);
    put32(58, 0x07E0);
    put32(62, 0x001F);
    write_file("i\x07.bmp", bmp);
    LCD_DrawWindowedImageFromFile(0, 0, "i\x07.bmp", 2, 3, 3, 0);
    EXPECT_EQ(HEADLESS_TakeOutput(),
              "DEBUG: LCD_DrawWindowedImageFromFile (i\\x07.bmp): Dimensions asked for are out of bounds\n"
              "size: (4 x 3) bounds(5 x 3)\n");
}

/* Every text of the bundled files passes unchanged, so whatever a message
   quotes of them is printed byte for byte as it is in the file. */
TEST_F(FileMessages, BundledFilesAreQuotedAsTheyAre)
{
    int files = 0;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(VELMORA_SOURCE_DIR "/filesystem/zere10")) {
        if (entry.path().extension() != ".ini")
            continue;
        files++;
        const std::string text = read_file(entry.path());
        size_t start = 0;
        while (start < text.size()) {
            const size_t end = text.find('\n', start);
            const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            EXPECT_STREQ(ini_quote(line.c_str()).text, line.c_str()) << entry.path();
            start = end == std::string::npos ? text.size() : end + 1;
        }
    }
    EXPECT_GT(files, 10);
    /* the settings file prints only its module wiring, as it always did */
    EXPECT_EQ(read_with(TX, read_file(VELMORA_SOURCE_DIR "/filesystem/zere10/tx.ini")),
              "Set CYRF6936 Enable: B12 port: bbbbbbbb pin: 1000\n"
              "Set A7105 Enable: A13 port: aaaaaaaa pin: 2000\n"
              "Set CC2500 Enable: A14 port: aaaaaaaa pin: 4000\n"
              "Set NRF24L01 Enable: A15 port: aaaaaaaa pin: 8000\n");
}

/* Files of random bytes, salted with the characters of the INI syntax so
   that they make sections, keys and values: every message is plain text. */
TEST_F(FileMessages, RandomFilesPrintOnlyPlainText)
{
    std::mt19937 rng(20240611);
    const std::string syntax = "[]=\n\n\n:;#";
    const Reader readers[] = {TX, THEME, MODEL, LAYOUT, LANGUAGE};
    size_t printed = 0;
    for (int round = 0; round < 40; round++) {
        for (Reader reader : readers) {
            std::string text(1500, '\0');
            for (char &c : text) {
                const u32 r = rng();
                c = (r & 3) == 0 ? syntax[(r >> 8) % syntax.size()] : static_cast<char>(r >> 16);
            }
            if (reader == LANGUAGE)
                text = "Name\n" + text;
            const std::string output = read_with(reader, text);
            printed += output.size();
            EXPECT_TRUE(is_plain_text(output)) << "reader " << reader << " round " << round;
        }
    }
    EXPECT_GT(printed, 10000u); /* the files did make the readers talk */
}

} // namespace
