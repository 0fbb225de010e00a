/* The display theme: the section and key rules of the theme file, and the
   bundled theme, fonts and images of the filesystem. */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "config/display.h"
#include "headless.h"
#include "saved_globals.h"
#include "scratch.h"
#include "screen/lcd_gfx.h"
#include "screen/lcd_string.h"
#include "target.h"

namespace fs = std::filesystem;

namespace {

/* Runs a test inside a directory and returns to the old one afterwards. */
class InDirectory : public ::testing::Test {
protected:
    // The old directory is noted before the change, as TearDown returns to it. A second call in
    // one test would overwrite it with the first one's target.
    void enter(const fs::path &path)
    {
        old_dir = fs::current_path();
        fs::current_path(path);
    }
    void TearDown() override
    {
        LCD_SetFont(0);
        // An empty old_dir means that enter did not get as far as noting a directory, so there is
        // none to return to.
        if (!old_dir.empty())
            fs::current_path(old_dir);
    }
    fs::path old_dir;
};

// Tests of theme texts written to a scratch directory. The base class puts Display back after the
// test; FontNames is not among the records it keeps, so read clears that itself.
class Theme : public GlobalsTest {
protected:
    void SetUp() override
    {
        // The scratch member has already changed into its directory by now, so this relative path
        // lands there and not in the source tree.
        fs::create_directories("media");
        HEADLESS_Reset();  /* what earlier tests printed is not this test's */
    }
    void TearDown() override { LCD_SetFont(0); }
    /* Reads a theme of the given text with a fresh font registry. */
    static std::string read(const std::string &ini)
    {
        // The temporary stream closes at the end of this statement, so the whole text is in the
        // file before CONFIG_ReadDisplay opens it.
        std::ofstream("media/config.ini") << ini;
        // Font numbers follow the order of registration: with the table empty, the first font a
        // theme names goes to FontNames[0] and gets number 1. The cases count on that.
        memset(FontNames, 0, sizeof FontNames);
        HEADLESS_Reset();
        CONFIG_ReadDisplay();
        return HEADLESS_TakeOutput();
    }
    ScratchDir scratch{"theme"};
};

// One theme text with a check to run after it was read and the exact output expected. An empty
// output means that the reader must stay silent.
struct ThemeCase {
    const char *ini;
    std::function<bool()> holds;
    const char *output;
};

// Returns a reference into the live Display, so a check sees what the latest read left there.
const LabelDesc &style(int i) { return Display.font[i]; }

} // namespace

TEST_F(Theme, SectionsAndKeys)
{
    // Colours are given as RRGGBB and kept as 5-6-5 bits: 808080 becomes 16 << 11 | 32 << 5 | 16,
    // which is 0x8410. Any one character may stand between "font" and the style name, and case
    // does not matter. Unknown keys are reported in some sections and passed over silently in
    // others, such as shadow in a font section. Where a key comes twice, the later valid value
    // wins.
    const ThemeCase cases[] = {
        {"[font:title]\nfont_color = ff0000\n", [] { return style(STYLE_TITLE).font_color == 0xf800; }, ""},
        {"[font_title]\nfont_color = ff0000\n", [] { return style(STYLE_TITLE).font_color == 0xf800; }, ""},
        {"[fontXtitle]\nfont_color = ff0000\n", [] { return style(STYLE_TITLE).font_color == 0xf800; }, ""},
        {"[FONT:MICRO]\nFont = f4x6\n", [] { return style(STYLE_MICRO).font == 1 && !strcmp(FontNames[0], "f4x6"); }, ""},
        {"[font]\nfont_color = ff0000\n", [] { return style(STYLE_DEFAULT).font_color == 0xffff; },
         "Could not handle [font] font_color=ff0000\n"},
        {"[fontX]\nfont = a\n", [] { return FontNames[0][0] == '\0'; }, "Could not handle [fontX] font=a\n"},
        {"[font:nosuch]\nfont = a\n", [] { return FontNames[0][0] == '\0'; }, "Couldn't parse font: font:nosuch\n"},
        {"[font:default]\nfont = a\nshadow = 1\n", [] { return style(STYLE_DEFAULT).font == 1; }, ""},
        {"[font:tiny]\nbg_color = ffffff\n", [] { return style(STYLE_TINY).fill_color == 0xffff; }, ""},
        {"[font:tiny]\nbg_color = 0x808080\n", [] { return style(STYLE_TINY).fill_color == 0x8410; }, ""},
        {"[font:tiny]\nbg_color = ffffff\nbg_color = 000000\n", [] { return style(STYLE_TINY).fill_color == 0; }, ""},
        {"[font:tiny]\noutline_color = 00ff00\n", [] { return style(STYLE_TINY).outline_color == 0x07e0; }, ""},
        {"[font:small]\nbox_type = outline\n", [] { return style(STYLE_SMALL).style == LABEL_TRANSPARENT; }, ""},
        {"[font:small]\nbox_type = Inverted\n", [] { return style(STYLE_SMALL).style == LABEL_INVERTED; }, ""},
        {"[font:small]\nbox_type = squarebox\nbox_type = left\n",
         [] { return style(STYLE_SMALL).style == LABEL_SQUAREBOX; }, ""},
        {"[bargraph]\nfg_color = ff0000\nfg_color_neg = 0000ff\n",
         [] {
             // In a bar graph fg_color sets both the positive and the zero colour, while the
             // negative one has its own key. The trim colour must stay 0, which shows that the
             // section name picks the record.
             const disp_bargraph &b = Display.bargraph;
             return b.fg_color_pos == 0xf800 && b.fg_color_zero == 0xf800 && b.fg_color_neg == 0x001f
                    && Display.trim.fg_color_pos == 0;
         },
         ""},
        {"[bargraph]\ntransparent = 1\n[trim]\ntransparent = 1\n",
         [] { return Display.flags == (BAR_TRANSPARENT | TRIM_TRANSPARENT); }, ""},
        {"[bargraph]\ntransparent = 1\n[trim]\ntransparent = 1\ntransparent = 0\n",
         [] { return Display.flags == BAR_TRANSPARENT; }, ""},
        {"[trim]\noutline_color = ffffff\nglow = 1\n", [] { return Display.trim.outline_color == 0xffff; }, ""},
        {"[general]\nbat_icon = 1\nheader_time = 1\n", [] { return Display.flags == SHOW_BAT_ICON; }, ""},
        {"[general]\nbat_icon = 1\nbat_icon = 0\n", [] { return Display.flags == 0; }, ""},
        {"[general]\nclock = 1\n", [] { return Display.flags == 0; }, "Could not handle [general] clock=1\n"},
        {"[select]\ncolor = ffffff\nwidth = 2\n",
         [] { return Display.select_color == 0xffff && Display.select_width == 2; }, ""},
        {"[keyboard]\nfont = kb\nbg_color = ffffff\nfg_key3 = 0000ff\n",
         [] { return Display.keyboard.font == 1 && Display.keyboard.fill_color == 0xffff && Display.keyboard.fg_key3 == 0x1f; },
         ""},
        {"[listbox]\nfont = lb\nbg_select = ffffff\nbg_bar = ffffff\n",
         [] { return Display.listbox.font == 1 && Display.listbox.bg_select == 0xffff && Display.listbox.bg_bar == 0; },
         "Could not handle [listbox] bg_bar=ffffff\n"},
        {"[scrollbar]\nfg_color = ffffff\n", [] { return Display.scrollbar.fg_color == 0xffff; }, ""},
        {"[xygraph]\npoint_color = ffffff\nline_color = 1\n", [] { return Display.xygraph.point_color == 0xffff; },
         "Could not handle [xygraph] line_color=1\n"},
        {"[xygraphs]\nbg_color = ffffff\n", [] { return Display.xygraph.bg_color == 0; },
         "Could not handle [xygraphs] bg_color=ffffff\n"},
        {"[colours]\nink = 1\n", [] { return true; }, "Could not handle [colours] ink=1\n"},
    };
    for (const ThemeCase &c : cases) {
        // The read has to come before the check, which looks at the Display it fills. EXPECT lets
        // the remaining cases run after a failure, and the theme text names the one that failed.
        EXPECT_EQ(read(c.ini), c.output) << c.ini;
        EXPECT_TRUE(c.holds()) << c.ini;
    }
}

TEST_F(Theme, DefaultsWithoutAFile)
{
    fs::remove("media/config.ini");
    // Filled with a pattern that is not zero, so a field that the reader leaves untouched shows up
    // in the comparison.
    memset(&Display, 0xAA, sizeof Display);
    CONFIG_ReadDisplay();
    display_settings expected;
    // memcmp compares padding as well, so the expected record is cleared byte for byte before its
    // fields are set.
    memset(&expected, 0, sizeof expected);
    expected.font[STYLE_DEFAULT].font = 7;
    expected.font[STYLE_DEFAULT].font_color = 0xffff;
    EXPECT_EQ(memcmp(&Display, &expected, sizeof expected), 0);
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
}

/* The bundled filesystem */

namespace {

// Works in the source tree itself, not on a copy, so tests built on it must read files and not
// write them.
class BundledData : public InDirectory {
protected:
    void SetUp() override
    {
        // Comes first because the tests use paths relative to the filesystem root. The macro has
        // to be a string literal, as it is joined to the next one.
        enter(VELMORA_SOURCE_DIR "/filesystem/zere10");
        memset(FontNames, 0, sizeof FontNames);
        LCD_SetFont(0);
        LCD_Init();
        LCD_Clear(0);
        // Comes last, so that anything printed while setting up does not count against the tests
        // that expect no output.
        HEADLESS_Reset();
    }
    // The extension is given with its dot, as path::extension returns it. The order of the names
    // is not specified, so tests must not rely on it.
    static std::vector<std::string> files(const char *dir, const char *ext)
    {
        std::vector<std::string> names;
        for (const auto &e : fs::directory_iterator(dir))
            if (e.path().extension() == ext)
                names.push_back(std::string(dir) + "/" + e.path().filename().string());
        return names;
    }
};

} // namespace

TEST_F(BundledData, ThemeGivesEveryStyleAFontThatOpens)
{
    CONFIG_ReadDisplay();
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
    for (int i = 0; i < NUM_LABEL_STYLES; i++) {
        EXPECT_NE(style(i).font, 0) << i;
        // A number other than 0 shows just that the theme named a font. Selecting it and reading
        // the number back shows that the screen took it.
        LCD_SetFont(style(i).font);
        EXPECT_EQ(LCD_GetFont(), style(i).font) << i;
    }
    EXPECT_NE(Display.keyboard.font, 0);
    EXPECT_NE(Display.listbox.font, 0);
    // Compared as a whole, so a theme that also turned on the battery icon would fail.
    EXPECT_EQ(Display.flags, BAR_TRANSPARENT | TRIM_TRANSPARENT);
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
}

TEST_F(BundledData, TextsFitTheirPlaces)
{
    CONFIG_ReadDisplay();
    // The limits are in pixels. The tightest is " 9.00V": six characters in 26 pixels, so an even
    // 5 pixels a character would need 30 and fail.
    const struct {
        int style;
        const char *text;
        u16 max_width, max_height;
    } cases[] = {
        {STYLE_DEFAULT, "Transmitter config", 107, 12},
        {STYLE_DEFAULT, "Layout: Long-Press ENT", 128, 12},
        {STYLE_DEFAULT, "Prealert intvl", 83, 12},
        {STYLE_MICRO, " 9.00V", 26, 6},
        {STYLE_SMALLBOX, "00:00.0", 48, 7},
        {STYLE_BIGBOX, "01:00:00", 48, 12},
        {STYLE_SMALL, "Model1", 128, 9},
    };
    for (const auto &c : cases) {
        // The measurement uses the current font, so the style's font has to be selected first.
        LCD_SetFont(style(c.style).font);
        u16 w, h;
        LCD_GetStringDimensions(reinterpret_cast<const u8 *>(c.text), &w, &h);
        EXPECT_LE(w, c.max_width) << c.text;
        EXPECT_LE(h, c.max_height) << c.text;
    }
}

TEST_F(BundledData, EveryFontCoversBothRanges)
{
    const std::vector<std::string> fonts = files("media", ".fon");
    // A loop over an empty list would pass without testing anything, so too few fonts end the test
    // here.
    ASSERT_GE(fonts.size(), 5u);
    for (const std::string &path : fonts) {
        const std::string name = fs::path(path).stem().string();
        EXPECT_LE(name.size(), 8u) << path;
        std::ifstream in(path, std::ios::binary);
        // Starts as zeros, so a file that is too short fails the comparison below. Byte 0 is held
        // against the character heights; the bytes after it carry the bounds 32, 126, 160 and 255
        // that the loop walks.
        std::vector<u8> head(13);
        in.read(reinterpret_cast<char *>(head.data()), head.size());
        EXPECT_EQ(std::vector<u8>(head.begin() + 1, head.end()),
                  (std::vector<u8>{32, 0, 126, 0, 160, 0, 255, 0, 0, 0, 0, 0}))
            << path;
        LCD_SetFont(FONT_GetFromString(name.c_str()));
        // Jumps from 126 to 160, which leaves out 127 to 159: 95 characters and then 96. The
        // counter is wider than a byte, so it can reach 256 and end the loop.
        for (u32 c = 32; c <= 255; c = c == 126 ? 160 : c + 1) {
            u16 w, h;
            LCD_GetCharDimensions(c, &w, &h);
            EXPECT_GT(w, 0) << path << " " << c;
            EXPECT_EQ(h, head[0]) << path;
        }
    }
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
}

TEST_F(BundledData, EveryImageLoadsAndHasItsSize)
{
    std::vector<std::string> images = files("media", ".bmp");
    const std::vector<std::string> icons = files("modelico", ".bmp");
    images.insert(images.end(), icons.begin(), icons.end());
    ASSERT_GE(icons.size(), 2u);
    for (const std::string &path : images) {
        u16 w = 0, h = 0;
        // An assertion, since the size checks below mean nothing for an image whose dimensions
        // could not be read.
        ASSERT_EQ(LCD_ImageDimensions(path.c_str(), &w, &h), 1) << path;
        EXPECT_EQ(LCD_ImageIsTransparent(path.c_str()), 0) << path;
        // Nothing looks at the drawn picture here; drawing gives the loader a chance to print a
        // complaint, which the check after the loop would catch.
        LCD_DrawImageFromFile(0, 0, path.c_str());
        const std::string name = fs::path(path).filename().string();
        // rfind with position 0 can match at the start alone, so this asks whether the path begins
        // with the directory.
        if (path.rfind("modelico/", 0) == 0) {
            // Twelve characters leave eight for the name before ".bmp".
            EXPECT_LE(name.size(), 12u) << path;
            EXPECT_EQ(w, 52) << path;
            EXPECT_EQ(h, 36) << path;
        } else if (name.rfind("toggle", 0) == 0) {
            EXPECT_EQ(h, 11) << path;
            // A toggle file is a strip of icons 8 pixels wide, side by side. At most 32 of them
            // fit, so the strip may be up to 256 pixels wide.
            EXPECT_EQ(w % 8, 0) << path;
            EXPECT_LE(w / 8, 32) << path;
        } else {
            // Any other image in media has to be the splash screen, so a new kind of image there
            // needs a branch of its own.
            EXPECT_EQ(name, "splash.bmp");
            EXPECT_LE(w, 126);
            EXPECT_LE(h, 48);
        }
    }
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
    // The loop judges the files it finds and cannot notice a missing one, so the needed names are
    // listed here.
    for (const char *name : {"media/toggle0.bmp", "media/toggle1.bmp", "media/toggle2.bmp", "media/toggle3.bmp",
                             "media/splash.bmp", "modelico/heli.bmp", "modelico/plane.bmp"})
        EXPECT_TRUE(fs::exists(name)) << name;
}

TEST_F(BundledData, FirstSwitchIconIsBlank)
{
    LCD_DrawWindowedImageFromFile(0, 0, "media/toggle0.bmp", 8, 11, 0, 0);
    EXPECT_EQ(HEADLESS_LcdPicture().find('#'), std::string::npos);
    // The second icon starts 8 pixels into the strip. It has to light something at the same place,
    // which shows that the blank result above comes from the icon and not from a draw that does
    // nothing.
    LCD_DrawWindowedImageFromFile(0, 0, "media/toggle0.bmp", 8, 11, 8, 0);
    EXPECT_NE(HEADLESS_LcdPicture().find('#'), std::string::npos);
}
