/* The model file reader: every section's keys and messages as a table of
   small files, the order the sections depend on, whole model reads with
   their defaults, the value parsers, and the bundled models and layouts. */
#include <gtest/gtest.h>

#include <dirent.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "config/model.h"
#include "config/tx.h"
#include "datalog.h"
#include "headless.h"
#include "model_fixture.h"
#include "scratch.h"
#include "misc.h"
#include "mixer.h"
#include "mixer_standard.h"
#include "pages/common/_main_page.h"
#include "pages/common/_pages.h"
#include "protocol/protocol.h"
#include "saved_globals.h"
#include "target/common/emu/emu.h"
#include "telemetry.h"

namespace {

// Gives the line number of the last line, which run_rows expects from the parser when that line is
// in error. "a\nb\n" and "a\nb" both give 2, and an empty text gives 0.
int count_lines(const std::string &text)
{
    int n = 0;
    for (char c : text)
        n += c == '\n';
    // Adds the last line when it has no newline at its end. The empty check must come first,
    // because back() on an empty string is undefined.
    return n + (!text.empty() && text.back() != '\n');
}

/* Answers only the option question, with the real option array of the
   protocol being read, so option lines are checked against them. */
uintptr_t options_only(enum ProtoCmds cmd)
{
    // Commands other than the option question do nothing and return 0, so no test here starts a
    // radio.
    if (cmd != PROTOCMD_GETOPTIONS)
        return 0;
    // The protocol is looked up at the time of the call. A [protocol_opts] section therefore gets
    // the options of the protocol that an earlier [radio] line has just stored in Model.
    switch (Model.protocol) {
    case PROTOCOL_VODU: return reinterpret_cast<uintptr_t>(vodu_opts);
    case PROTOCOL_DSM2:
    case PROTOCOL_DSMX: return reinterpret_cast<uintptr_t>(dsm_opts);
    case PROTOCOL_FLYSKY: return reinterpret_cast<uintptr_t>(flysky_opts);
    case PROTOCOL_WK2601: return reinterpret_cast<uintptr_t>(wk2601_opts);
    case PROTOCOL_PPM: return reinterpret_cast<uintptr_t>(ppm_opts);
    // A protocol without a case answers 0, meaning no option array. The row with protocol=None and
    // Anything=1 shows that option lines are then accepted and have no effect.
    default: return 0;
    }
}

/* One file per row: the last line is the one looked at. accepted: every
   line was read; otherwise the last line is in error. */
struct Row {
    const char *file;
    // The complete text printed during the read, compared for equality. It is independent of
    // accepted: protocol=Radio5 prints a message but its line still counts as read, while
    // type=boat is an error that prints nothing.
    const char *message;
    bool accepted;
    // May be nullptr, which makes an empty function that run_rows skips. It runs for rows in error
    // too, since what was stored before the bad line still matters.
    std::function<void(const struct Model &)> check;
};

/* Runs in a scratch directory with every radio module present, protocols
   that answer their options, and VODU telemetry names current. */
class ModelTest : public GlobalsTest {
protected:
    // Taken before a test changes directory, so that TearDown can hand the starting directory to
    // the shared teardown helper.
    char old_cwd[4096] = {};
    // Stays empty until enter_scratch() fills it. ModelBundled works in the source tree and leaves
    // it empty, so the teardown helper must accept both cases.
    std::optional<ScratchDir> scratch;
    // One entry for each protocol number, null entries included, so the index is the protocol. The
    // teardown helper receives it together with the directory.
    std::vector<ProtoCmdFunc> saved_cmds;
    /* Only where no protocol module is built: the real ones answer for themselves. */
    bool fake_only_missing = false;

    void SetUp() override
    {
        ASSERT_NE(getcwd(old_cwd, sizeof old_cwd), nullptr);
        for (auto &pin : Transmitter.module_enable)
            pin.port = 1;
        // Sets the four low amplifier bits. The default transmit power depends on them: a VODU
        // model without a tx_power line gets TXPOWER_100uW, while PPM, which has no module, gets
        // TXPOWER_150mW.
        Transmitter.module_poweramp = 0x0F;
        Transmitter.mode = MODE_1;
        install_fakes();
        TELEMETRY_SetType(TELEM_VODU);
        clear_model(1);
        HEADLESS_Reset();
    }

    void TearDown() override { MODELTEST_TearDown(saved_cmds, old_cwd, scratch); }

    // Swaps the command function of each protocol for options_only and keeps the old one. The old
    // function is learned only from the return value of PROTOCOL_SetCmds, so the fake goes in
    // first and a real function is put back afterwards when fake_only_missing asks for it.
    void install_fakes()
    {
        saved_cmds.clear();
        for (int p = 0; p < PROTOCOL_COUNT; p++) {
            const auto proto = static_cast<enum Protocols>(p);
            const ProtoCmdFunc old = PROTOCOL_SetCmds(proto, options_only);
            // Saved before the possible put-back and whatever its value, so that the position in
            // the vector stays equal to the protocol number.
            saved_cmds.push_back(old);
            if (fake_only_missing && old)
                PROTOCOL_SetCmds(proto, old);
        }
    }

    void enter_scratch()
    {
        // The directory has to exist before the mkdir below, which uses relative paths. Tests then
        // write models/modelN.ini and layout/default.ini under it.
        scratch.emplace("model");
        ASSERT_EQ(system("mkdir -p models layout"), 0);
    }

    /* Reads text as a model file over a cleared record. */
    int parse(const std::string &text)
    {
        // The same file name is overwritten on each call, so a test can parse many small texts one
        // after another.
        write_file("m.ini", text);
        // Without this, values of the previous row would still be in Model and could make a later
        // row pass or fail wrongly.
        clear_model(1);
        // The telemetry type lives outside Model and a protocol line changes it: after
        // protocol=dsm2 it is TELEM_DSM. It is put back here, or a later row with source=Temp1
        // would be looked up among the wrong names.
        TELEMETRY_SetType(TELEM_VODU);
        // Returns 0 when the whole file was read, otherwise the number of the line in error.
        return CONFIG_ParseModelFile("m.ini", &Model);
    }

    // Parses each row and compares the return value, the printed text and then the record. EXPECT
    // is used throughout, so one failing row does not hide the next, and the trace shows which
    // file text failed.
    void run_rows(const std::vector<Row> &rows)
    {
        for (const Row &row : rows) {
            SCOPED_TRACE(row.file);
            // For a row in error the expected value is its last line:
            // "[mixer]\nsrc=AIL\ncolour=red\n" must return 3. A parser that stopped one line early
            // or late would fail here.
            EXPECT_EQ(parse(row.file), row.accepted ? 0 : count_lines(row.file));
            // Taking the output also empties it, so each row is compared only with its own
            // messages.
            EXPECT_EQ(HEADLESS_TakeOutput(), row.message);
            if (row.check)
                row.check(Model);
        }
    }
};

class ModelRead : public ModelTest {
protected:
    void SetUp() override
    {
        // The base part must run first, since it records the working directory that entering the
        // scratch directory leaves.
        ModelTest::SetUp();
        enter_scratch();
    }
};

// Values out of range are cut, wrapped or refused depending on the key. A name keeps its first 23
// characters. An icon name may have 14 characters but not 15, and may not contain a path. A
// refused icon leaves the field empty and prints a message, yet the line is accepted.
TEST_F(ModelRead, TopLevelKeys)
{
    // permanent_timer covers the full unsigned 32-bit range, and a negative number wraps into it:
    // -294967296 + 4294967296 = 4000000000. Where a key is repeated with a valid value, the later
    // line wins, as with type=plane followed by type=HELI.
    const std::vector<Row> rows = {
        {"name=Sailplane\n", "", true, [](const struct Model &m) { EXPECT_STREQ(m.name, "Sailplane"); }},
        {"name=An extremely long model name\n", "", true,
         [](const struct Model &m) { EXPECT_STREQ(m.name, "An extremely long model"); }},
        {"template=heli_std.ini\n", "", true, nullptr},
        {"icon=glider.bmp\n", "", true, [](const struct Model &m) { EXPECT_STREQ(m.icon, "modelico/glider.bmp"); }},
        {"icon=../tx.ini\n", "Invalid icon name: ../tx.ini\n", true,
         [](const struct Model &m) { EXPECT_STREQ(m.icon, ""); }},
        {"icon=media/a.bmp\n", "Invalid icon name: media/a.bmp\n", true, nullptr},
        {"icon=fifteen_chars.b\n", "Invalid icon name: fifteen_chars.b\n", true,
         [](const struct Model &m) { EXPECT_STREQ(m.icon, ""); }},
        {"icon=fourteen_chs.b\n", "", true, [](const struct Model &m) { EXPECT_STREQ(m.icon, "modelico/fourteen_chs.b"); }},
        {"permanent_timer=4000000000\n", "", true,
         [](const struct Model &m) { EXPECT_EQ(m.permanent_timer, 4000000000u); }},
        {"permanent_timer=-294967296\n", "", true,
         [](const struct Model &m) { EXPECT_EQ(m.permanent_timer, 4000000000u); }},
        {"type=plane\n", "", true, [](const struct Model &m) { EXPECT_EQ(m.type, MODELTYPE_PLANE); }},
        {"type=plane\ntype=HELI\n", "", true, [](const struct Model &m) { EXPECT_EQ(m.type, MODELTYPE_HELI); }},
        {"type=boat\n", "", false, [](const struct Model &m) { EXPECT_EQ(m.type, MODELTYPE_HELI); }},
        {"automap=1\n", "", true, [](const struct Model &) { EXPECT_EQ(CONFIG_GetAutoMap(), 1); }},
        {"mixermode=1\n", "", true, [](const struct Model &m) { EXPECT_EQ(m.mixer_mode, MIXER_STANDARD); }},
        {"mixermode=standard\n", "", true, [](const struct Model &m) { EXPECT_EQ(m.mixer_mode, MIXER_STANDARD); }},
        {"mixermode=1\nmixermode=Advanced\n", "", true,
         [](const struct Model &m) { EXPECT_EQ(m.mixer_mode, MIXER_ADVANCED); }},
        {"mixermode=1\nmixermode=01\n", "", true,
         [](const struct Model &m) { EXPECT_EQ(m.mixer_mode, MIXER_STANDARD); }},
        {"colour=red\n", "Unknown Section: ''\n", false, nullptr},
    };
    run_rows(rows);
}

// An unknown protocol, power or option value prints a message and falls back to a default, but an
// unknown key ends in an error. An option name the protocol lacks, such as Power for VODU, is an
// error without a message.
TEST_F(ModelRead, RadioAndProtocolOptions)
{
    // A choice is stored as its position in the protocol's own option list, so Telemetry=Off is 1
    // for VODU. A numeric option such as frame_size=22000 is stored as the number itself.
    const std::vector<Row> rows = {
        {"[radio]\nprotocol=dsm2\n", "", true,
         [](const struct Model &m) {
             EXPECT_EQ(m.protocol, PROTOCOL_DSM2);
             // Reading the protocol also switches the telemetry type, which later sections use to
             // look up their source names.
             EXPECT_EQ(TELEMETRY_Type(), TELEM_DSM);
         }},
        {"[radio]\nprotocol=Radio5\n", "Unknown protocol: Radio5\n", true,
         [](const struct Model &m) { EXPECT_EQ(m.protocol, PROTOCOL_NONE); }},
        {"[radio]\nnum_channels=7\n", "", true, [](const struct Model &m) { EXPECT_EQ(m.num_channels, 7); }},
        {"[radio]\nfixed_id=123456\n", "", true, [](const struct Model &m) { EXPECT_EQ(m.fixed_id, 123456u); }},
        {"[radio]\nfixed_id=-1\n", "", true, [](const struct Model &m) { EXPECT_EQ(m.fixed_id, 0xFFFFFFFFu); }},
        {"[radio]\ntx_power=10mW\n", "", true, [](const struct Model &m) { EXPECT_EQ(m.tx_power, TXPOWER_10mW); }},
        {"[radio]\ntx_power=2W\n", "Unknown Tx power: 2W\n", true,
         [](const struct Model &m) { EXPECT_EQ(m.tx_power, TXPOWER_100uW); }},
        {"[radio]\nband=2.4\n", "Unknown Radio Key: band\n", false, nullptr},
        {"[radio]\nprotocol=VODU\n[protocol_opts]\nTelemetry=Off\n", "", true,
         [](const struct Model &m) { EXPECT_EQ(m.proto_opts[0], 1); }},
        {"[radio]\nprotocol=VODU\n[protocol_opts]\nTelemetry=Maybe\n", "Unknown protocol option 'Maybe' for 'Telemetry'\n",
         true, [](const struct Model &m) { EXPECT_EQ(m.proto_opts[0], 0); }},
        {"[radio]\nprotocol=VODU\n[protocol_opts]\nPower=3\n", "", false, nullptr},
        {"[radio]\nprotocol=WK2601\n[protocol_opts]\ncol_inv=inverted\nCOL Limit=-40\n", "", true,
         [](const struct Model &m) {
             // The key col_inv finds its option although case and blanks are written differently,
             // because names are compared with case ignored and an underscore equal to a space.
             EXPECT_EQ(m.proto_opts[1], 1);
             EXPECT_EQ(m.proto_opts[2], -40);
         }},
        {"[radio]\nprotocol=PPM\n[protocol_opts]\nframe_size=22000\n", "", true,
         [](const struct Model &m) { EXPECT_EQ(m.proto_opts[3], 22000); }},
        {"[radio]\nprotocol=None\n[protocol_opts]\nAnything=1\n", "", true, nullptr},
    };
    run_rows(rows);
}

// A src line with a usable source starts a mixer in the next free slot, and the other keys of that
// section fill it. Without such a line they are errors, so they can't change the mixer of an
// earlier section.
TEST_F(ModelRead, MixerSections)
{
    const std::vector<Row> rows = {
        {"[mixer]\nsrc=AIL\ndest=Ch2\nswitch=GEAR1\nscalar=-50\noffset=10\nusetrim=0\nmuxtype=add\n"
         "curvetype=expo\npoints=20,-30\nsmooth=1\n",
         "", true,
         [](const struct Model &m) {
             const struct Mixer &x = m.mixers[0];
             EXPECT_EQ(x.src, 1);
             // The destination is a channel index from 0, so Ch2 is 1. As a source the same
             // channel has a different number, 22, because the inputs take the numbers up to 20.
             EXPECT_EQ(x.dest, 1);
             EXPECT_EQ(x.sw, 14);
             EXPECT_EQ(x.scalar, -50);
             EXPECT_EQ(x.offset, 10);
             // usetrim=0 has removed MIXER_APPLY_TRIM, which a new mixer has by default, so only
             // the mux type is left in the flags.
             EXPECT_EQ(x.flags, MUX_ADD);
             // The smooth flag shares a field with the curve type. The next row gives smooth
             // before curvetype and expects both again, so setting the type must not erase the
             // flag.
             EXPECT_EQ(x.curve.type, CURVE_EXPO | CURVE_SMOOTH);
             EXPECT_EQ(x.curve.points[0], 20);
             EXPECT_EQ(x.curve.points[1], -30);
             EXPECT_EQ(m.mixers[1].src, 0);
         }},
        {"[mixer]\nsrc=!Ch3\ndest=Virt10\nsmooth=1\ncurvetype=3point\n", "", true,
         [](const struct Model &m) {
             // The high bit 0x80 marks an inverted source. Ch3 is 20 + 3 = 23, so !Ch3 is 0x80 |
             // 23.
             EXPECT_EQ(m.mixers[0].src, 0x80 | 23);
             // Virtual channels follow the 12 real ones, counted from 0: Virt10 is 12 + 9 = 21.
             EXPECT_EQ(m.mixers[0].dest, 21);
             EXPECT_EQ(m.mixers[0].curve.type, CURVE_3POINT | CURVE_SMOOTH);
             EXPECT_EQ(m.mixers[0].flags, MIXER_APPLY_TRIM);
         }},
        {"[mixer]\nsrc=AIL\ndest=Ch1\n[mixer]\nsrc=ELE\ndest=Ch2\nscalar=50\n", "", true,
         [](const struct Model &m) {
             EXPECT_EQ(m.mixers[0].src, 1);
             // No scalar line was given, so this is the default of 100. The scalar=50 of the
             // second section must not reach back to it.
             EXPECT_EQ(m.mixers[0].scalar, 100);
             EXPECT_EQ(m.mixers[1].src, 2);
             EXPECT_EQ(m.mixers[1].dest, 1);
             EXPECT_EQ(m.mixers[1].scalar, 50);
         }},
        {"[mixer]\nsrc=AIL\npoints=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15\n", "", true,
         [](const struct Model &m) {
             // A curve holds 13 points. Of the 15 given, the 14th and 15th are dropped; the checks
             // on the two src fields show that they did not spill into neighbouring data.
             EXPECT_EQ(m.mixers[0].curve.points[12], 13);
             EXPECT_EQ(m.mixers[0].src, 1);
             EXPECT_EQ(m.mixers[1].src, 0);
         }},
        {"[mixer]\nsrc=AIL\nmuxtype=blend\n", "mixer: Unknown Mux type: blend\n", true,
         [](const struct Model &m) { EXPECT_EQ(m.mixers[0].flags, MIXER_APPLY_TRIM); }},
        {"[mixer]\nsrc=AIL\ncurvetype=wave\n", "mixer: Unknown Curve type: wave\n", true, nullptr},
        {"[mixer]\nsrc=AIL\ncolour=red\n", "mixer: Couldn't parse key: colour\n", false, nullptr},
        {"[mixer]\nsrc=Rotor\n", "mixer: Could not parse Source Rotor\n", true,
         [](const struct Model &m) { EXPECT_EQ(m.mixers[0].src, 0); }},
        /* keys reach only a mixer that their own section started */
        {"[mixer]\ndest=Ch1\n", "mixer: Couldn't parse key: dest\n", false, nullptr},
        {"[mixer]\nsrc=AIL\n[mixer]\nsrc=Rotor\nscalar=5\n",
         "mixer: Could not parse Source Rotor\nmixer: Couldn't parse key: scalar\n", false,
         [](const struct Model &m) { EXPECT_EQ(m.mixers[0].scalar, 100); }},
        {"[mixer]\nsrc=AIL\n[mixer]\nsrc=None\nscalar=5\n", "mixer: Couldn't parse key: scalar\n", false,
         [](const struct Model &m) { EXPECT_EQ(m.mixers[0].scalar, 100); }},
        {"[mixer]\nsrc=AIL\n[channel1]\ntemplate=simple\n[mixer]\nscalar=5\n", "mixer: Couldn't parse key: scalar\n",
         false, [](const struct Model &m) { EXPECT_EQ(m.mixers[0].scalar, 100); }},
        {"[mixer]\nsrc=AIL\n[mixer]\nscalar=5\n", "mixer: Couldn't parse key: scalar\n", false,
         [](const struct Model &m) { EXPECT_EQ(m.mixers[0].scalar, 100); }},
        {"[mixer1]\nsrc=AIL\n[mixer2]\ndest=Ch3\n", "mixer2: Couldn't parse key: dest\n", false,
         [](const struct Model &m) { EXPECT_EQ(m.mixers[0].dest, 0); }},
        /* a mixer must end in a channel */
        {"[mixer]\nsrc=AIL\ndest=AIL\n", "mixer: Couldn't parse key: dest\n", false,
         [](const struct Model &m) { EXPECT_EQ(m.mixers[0].src, 0); }},
        {"[mixer]\nsrc=AIL\ndest=!Ch1\n", "mixer: Couldn't parse key: dest\n", false,
         [](const struct Model &m) { EXPECT_EQ(m.mixers[0].src, 0); }},
        {"[mixer]\nsrc=AIL\ndest=PPM1\n", "mixer: Couldn't parse key: dest\n", false, nullptr},
        {"[mixer]\nsrc=AIL\ndest=Ch9\ndest=Virt12\n",
         "mixer: Could not parse Source Virt12\nmixer: Couldn't parse key: dest\n", false,
         [](const struct Model &m) {
             // A bad destination drops the whole mixer, even though dest=Ch9 had already been
             // stored. The slot returns to its defaults with source 0 and scalar 100, so no
             // half-read mixer stays in the list.
             EXPECT_EQ(m.mixers[0].src, 0);
             EXPECT_EQ(m.mixers[0].dest, 0);
             EXPECT_EQ(m.mixers[0].scalar, 100);
         }},
    };
    run_rows(rows);
}

// Fills the table to its end and then adds one mixer more. The extra src line only prints a
// message; the scalar line after it is the error, because no mixer was started for it.
TEST_F(ModelRead, OnlyEightyEightMixers)
{
    std::string text;
    // Each mixer gets its own index as scalar, so the last slot can be told apart from the others:
    // index 87 gives 87 % 100 = 87.
    for (int i = 0; i < NUM_MIXERS; i++)
        text += "[mixer]\nsrc=AIL\nscalar=" + std::to_string(i % 100) + "\n";
    text += "[mixer]\nsrc=ELE\nscalar=5\n";
    EXPECT_EQ(parse(text), count_lines(text));
    EXPECT_EQ(HEADLESS_TakeOutput(), "mixer: Only 88 mixers are supported\nmixer: Couldn't parse key: scalar\n");
    // Still 87 and not 5, so the keys of the refused mixer did not overwrite the last one.
    EXPECT_EQ(Model.mixers[NUM_MIXERS - 1].scalar, 87);
    EXPECT_EQ(Model.mixers[NUM_MIXERS - 1].src, 1);
}

// The lower limit is kept as a positive distance in one unsigned byte: the number is negated and
// its low 8 bits are stored. So -120 gives 120, but 120 gives -120, which is 136 as a byte, and
// -256 gives 0.
TEST_F(ModelRead, ChannelMinimumIsStoredNegated)
{
    struct Case {
        const char *value;
        u8 min;
    } cases[] = {
        {"-120", 120}, {"-150", 150}, {"120", 136}, {"0", 0}, {"-255", 255}, {"-256", 0},
        {"2147483648", 0}, {"-2147483648", 0}, {"4294967295", 1}, {"2147483647", 1},
        {"-2147483647", 255}, {"6442450944", 0}, {"x", 0},
    };
    // The large values test wrapping to 32 bits before the negation. 4294967295 becomes -1 and is
    // stored as 1; 2147483648 becomes the lowest int, whose negative does not fit an int, and must
    // end as 0.
    for (const Case &c : cases) {
        EXPECT_EQ(parse(std::string("[channel1]\nmin=") + c.value + "\n"), 0) << c.value;
        EXPECT_EQ(Model.limits[0].min, c.min) << c.value;
    }
    // Checked once after the loop: none of the values, not even the text "x", may print a message.
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
}

// The number in a section name counts from 1. Number 0 or a negative one is an error, and the
// expected line is that of the first key, not of the header. A number past the end prints a
// message and the section is skipped without an error, as with channel13.
TEST_F(ModelRead, ChannelSections)
{
    const std::vector<Row> rows = {
        {"[channel3]\nreverse=1\nsafetysw=!GEAR1\nsafetyval=-100\nmax=120\nmin=-120\nspeed=20\nsubtrim=-15\n"
         "scalar=90\nscalar-=80\ntemplate=expo_dr\n",
         "", true,
         [](const struct Model &m) {
             const struct Limit &l = m.limits[2];
             EXPECT_EQ(l.flags, CH_REVERSE);
             EXPECT_EQ(l.safetysw, 0x80 | 14);
             EXPECT_EQ(l.safetyval, -100);
             EXPECT_EQ(l.max, 120);
             // min=-120 in the file and max=120 are both stored as 120, since the minimum is held
             // with its sign reversed.
             EXPECT_EQ(l.min, 120);
             EXPECT_EQ(l.speed, 20);
             EXPECT_EQ(l.subtrim, -15);
             EXPECT_EQ(l.servoscale, 90);
             // scalar sets the scale for one direction and "scalar-" the other, so the key with
             // the trailing minus must not be taken for the plain one.
             EXPECT_EQ(l.servoscale_neg, 80);
             EXPECT_EQ(m.templates[2], MIXERTEMPLATE_EXPO_DR);
             // The neighbouring channel keeps its default maximum, which shows that [channel3]
             // writes to index 2 only.
             EXPECT_EQ(m.limits[1].max, 150);
         }},
        {"[channel1]\nreverse=1\nreverse=0\n", "", true, [](const struct Model &m) { EXPECT_EQ(m.limits[0].flags, 0); }},
        {"[channel1]\nfailsafe=30\n", "", true,
         [](const struct Model &m) {
             EXPECT_EQ(m.limits[0].flags, CH_FAILSAFE_EN);
             EXPECT_EQ(m.limits[0].failsafe, 30);
         }},
        {"[channel1]\nfailsafe=30\nfailsafe=OFF\n", "", true,
         [](const struct Model &m) {
             EXPECT_EQ(m.limits[0].flags, 0);
             // OFF clears only the enable flag. The value 30 given before it stays in the record,
             // so code that uses the failsafe value must test CH_FAILSAFE_EN first.
             EXPECT_EQ(m.limits[0].failsafe, 30);
         }},
        {"[channel12]\ntemplate=fancy\n", "channel12: Unknown template: fancy\n", true,
         [](const struct Model &m) { EXPECT_EQ(m.templates[11], MIXERTEMPLATE_NONE); }},
        {"[channel12]\ntemplate=cyclic3\n", "", true,
         [](const struct Model &m) { EXPECT_EQ(m.templates[11], MIXERTEMPLATE_CYC3); }},
        {"[channel3]\nwidth=3\n", "channel3: Unknown key: width\n", false, nullptr},
        {"[channel0]\nreverse=1\n", "Unknown Channel: channel0\n", false, nullptr},
        {"[channel-1]\nreverse=1\n", "Unknown Channel: channel-1\n", false,
         [](const struct Model &m) { EXPECT_EQ(m.limits[0].flags, 0); }},
        {"[channel13]\nreverse=1\n", "channel13: Only 12 channels are supported\n", true, nullptr},
        {"[virtchan2]\nname=Flaperon10\ntemplate=complex\n", "", true,
         [](const struct Model &m) {
             // Flaperon10 has exactly VIRT_NAME_LEN characters and fills the field, so the length
             // is passed instead of relying on a terminating zero. Longer names are cut to 10
             // characters, as the next row shows.
             EXPECT_EQ(std::string(m.virtname[1], VIRT_NAME_LEN), "Flaperon10");
             EXPECT_EQ(m.virtname[2][0], '\0');
             // Templates of virtual channels follow those of the 12 real channels: virtchan2 is 12
             // + 1 = 13.
             EXPECT_EQ(m.templates[13], MIXERTEMPLATE_COMPLEX);
         }},
        {"[virtchan10]\nname=A much longer name\n", "", true,
         [](const struct Model &m) { EXPECT_EQ(std::string(m.virtname[9], VIRT_NAME_LEN), "A much lon"); }},
        {"[virtchan2]\ntemplate=x\n", "virtchan2: Unknown template: x\n", true, nullptr},
        {"[virtchan2]\nfoo=1\n", "virtchan2: Unknown key: foo\n", false, nullptr},
        {"[virtchan0]\nname=A\n", "Unknown Virtual Channel: virtchan0\n", false, nullptr},
        {"[virtchan-1]\nname=A\n", "Unknown Virtual Channel: virtchan-1\n", false, nullptr},
        {"[virtchan11]\nname=A\n", "virtchan11: Only 10 virtual channels are supported\n", true, nullptr},
    };
    run_rows(rows);
}

// Unknown names in these sections mostly print a message and leave the old value, while an unknown
// key is an error. Trim and timer numbers follow the channel rule: below 1 is an error, above the
// limit is skipped with a message.
TEST_F(ModelRead, TrimSwashAndTimerSections)
{
    const std::vector<Row> rows = {
        {"[trim2]\nsrc=LEFT_V\npos=TRIMLV+\nneg=trimlv-\nswitch=fmode\nstep=5\nvalue=1,-2,300\n", "", true,
         [](const struct Model &m) {
             const struct Trim &t = m.trims[1];
             // LEFT_V names a stick direction, not a control, so its source depends on the stick
             // mode. In MODE_1, set by SetUp, the left stick moves the elevator up and down, which
             // is source 2.
             EXPECT_EQ(t.src, 2);
             EXPECT_EQ(t.pos, 2);
             EXPECT_EQ(t.neg, 1);
             // A trim switch is given without a position and stored as its first one: FMODE is 18
             // and GEAR is 13. An unknown switch name keeps the earlier value and prints nothing.
             EXPECT_EQ(t.sw, 18);
             EXPECT_EQ(t.step, 5);
             EXPECT_EQ(t.value[0], 1);
             EXPECT_EQ(t.value[1], -2);
             // Trim values are signed bytes, so 300 is limited to 127 instead of wrapping to 44.
             EXPECT_EQ(t.value[2], 127);
             EXPECT_EQ(m.trims[0].step, 1);
         }},
        {"[trim1]\nsrc=AUX4\nswitch=GEAR\nswitch=Nothing\n", "", true,
         [](const struct Model &m) {
             EXPECT_EQ(m.trims[0].src, 5);
             EXPECT_EQ(m.trims[0].sw, 13);
         }},
        {"[trim1]\npos=TRIMX\n", "trim1: Could not parse Button TRIMX\n", true,
         [](const struct Model &m) { EXPECT_EQ(m.trims[0].pos, 0); }},
        {"[trim1]\nsrc=LEFT\n", "trim1: Could not parse Source LEFT\n", true, nullptr},
        {"[trim1]\ndepth=2\n", "trim1: Unknown trim setting: depth\n", false, nullptr},
        {"[trim0]\nstep=2\n", "Unknown Trim: trim0\n", false, nullptr},
        {"[trim-2]\nstep=2\n", "Unknown Trim: trim-2\n", false, nullptr},
        {"[trim11]\nstep=2\n", "trim11: Only 10 trims are supported\n", true, nullptr},
        {"[swash]\ntype=120X\nele_inv=1\ncol_inv=1\nail_inv=0\nail_mix=80\nele_mix=0\ncol_mix=40\n", "", true,
         [](const struct Model &m) {
             EXPECT_EQ(m.swash_type, SWASH_TYPE_120X);
             // The inversions share one field with a bit for each. Elevator and collective
             // together make 5, and ail_inv=0 adds nothing.
             EXPECT_EQ(m.swash_invert, 5);
             EXPECT_EQ(m.swashmix[0], 80);
             // ele_mix=0 was in the file, but a mix of 0 does not replace the default of 60.
             EXPECT_EQ(m.swashmix[1], 60);
             EXPECT_EQ(m.swashmix[2], 40);
         }},
        {"[swash]\ntype=180\n", "swash: Unknown swash_type: 180\n", true, nullptr},
        {"[swash]\ndepth=1\n", "Unknown Section: 'swash'\n", false, nullptr},
        {"[timer2]\ntype=cntdn-prop\nsrc=THR\nresetsrc=!GEAR0\ntime=300\nval=4294967295\n", "", true,
         [](const struct Model &m) {
             const struct Timer &t = m.timer[1];
             EXPECT_EQ(t.type, TIMER_COUNTDOWN_PROP);
             EXPECT_EQ(t.src, 3);
             EXPECT_EQ(t.resetsrc, 0x80 | 13);
             EXPECT_EQ(t.timer, 300);
             // The timer value uses all 32 bits. The next row writes -1 and expects the same bits.
             EXPECT_EQ(t.val, 0xFFFFFFFFu);
         }},
        {"[timer4]\nval=-1\n", "", true, [](const struct Model &m) { EXPECT_EQ(m.timer[3].val, 0xFFFFFFFFu); }},
        {"[timer2]\ntype=lap\n", "timer2: Unknown timer type: lap\n", true, nullptr},
        {"[timer2]\nalarm=3\n", "Unknown Section: 'timer2'\n", false, nullptr},
        {"[timer0]\ntime=3\n", "Unknown Timer: timer0\n", false, nullptr},
        {"[timer-3]\ntime=3\n", "Unknown Timer: timer-3\n", false, nullptr},
        {"[timer5]\ntime=3\n", "timer5: Only 4 timers are supported\n", true, nullptr},
    };
    run_rows(rows);
}

// These sections differ in strictness. The datalog section accepts unknown sources, rates and keys
// silently, and an alarm number above the limit is skipped without a message, while the safety and
// ppm-in sections treat an unknown key as an error.
TEST_F(ModelRead, AlarmDatalogSafetyAndTrainerSections)
{
    const std::vector<Row> rows = {
        {"[telemalarm2]\nsource=Temp1\nabove=1\nvalue=70\n", "", true,
         [](const struct Model &m) {
             EXPECT_EQ(m.telem_alarm[1], TELEM_VODU_TEMP1);
             // One bit for each alarm, counted from 0: the second alarm sets 1 << 1 = 2. The next
             // row shows that above=0 clears the bit again.
             EXPECT_EQ(m.telem_flags, 2);
             EXPECT_EQ(m.telem_alarm_val[1], 70);
         }},
        {"[telemalarm1]\nabove=1\nabove=0\n", "", true, [](const struct Model &m) { EXPECT_EQ(m.telem_flags, 0); }},
        {"[telemalarm2]\nsource=FadesA\n", "telemalarm2: Unknown telemetry src: FadesA\n", false, nullptr},
        {"[telemalarm7]\nsource=Temp1\n", "", true, nullptr},
        {"[telemalarm0]\nvalue=1\n", "Unknown Telem-alarm: telemalarm0\n", false, nullptr},
        {"[telemalarm-2]\nvalue=1\n", "Unknown Telem-alarm: telemalarm-2\n", false, nullptr},
        {"[telemalarm2]\nlimit=5\n", "Unknown Section: 'telemalarm2'\n", false, nullptr},
        {"[datalog]\nswitch=GEAR1\nrate=10 sec\nsource=Timer1\nsource=Ch1\nsource=gps_time\nsource=PPM8\n", "", true,
         [](const struct Model &m) {
             EXPECT_EQ(m.datalog.enable, 14);
             // The rate is stored as an index into the rate names, where 0 is "1 sec" and 2 is "10
             // sec". An unknown rate keeps the earlier index.
             EXPECT_EQ(m.datalog.rate, 2);
             // One bit for each loggable source, by the same index that DATALOG_Source takes.
             // Timer1 is 0, so byte 0 bit 0; Ch1 is 33, so byte 4 bit 1 (0x02); PPM8 is 62, so
             // byte 7 bit 6 (0x40); GPS time is 66, so byte 8 bit 2 (0x04).
             const u8 expected[9] = {0x01, 0, 0, 0, 0x02, 0, 0, 0x40, 0x04};
             EXPECT_EQ(memcmp(m.datalog.source, expected, sizeof expected), 0);
         }},
        {"[datalog]\nrate=5 sec\nrate=2 sec\nsource=Nothing\ncolour=1\n", "", true,
         [](const struct Model &m) { EXPECT_EQ(m.datalog.rate, 1); }},
        {"[safety]\nAuto=min\nGEAR1=max\nCh2=zero\nAIL=none\n", "", true,
         [](const struct Model &m) {
             // The table is indexed by source number, and Auto takes entry 0. None also has source
             // number 0 but is refused as a key, so it can't change the Auto entry by mistake.
             EXPECT_EQ(m.safety[0], SAFE_MIN);
             EXPECT_EQ(m.safety[14], SAFE_MAX);
             EXPECT_EQ(m.safety[22], SAFE_ZERO);
             EXPECT_EQ(m.safety[1], SAFE_NONE);
         }},
        {"[safety]\n!GEAR1=max\n", "Unknown Section: 'safety'\n", false, nullptr},
        {"[safety]\nNothing=min\n", "safety: Could not parse Source Nothing\nUnknown Section: 'safety'\n", false,
         nullptr},
        {"[safety]\nNone=min\n", "Unknown Section: 'safety'\n", false,
         [](const struct Model &m) { EXPECT_EQ(m.safety[0], SAFE_NONE); }},
        {"[safety]\nAuto=high\n", "Unknown Section: 'safety'\n", false, nullptr},
        {"[ppm-in]\nmode=channel\nnum_channels=4\nswitch=GEAR1\ncenterpw=1520\ndeltapw=420\nmap1=Ch3\nmap2=AIL\n"
         "map9=Ch1\nmap0=Ch1\n",
         "", true,
         [](const struct Model &m) {
             // Mode and channel count share one byte: the mode is in the two top bits and the
             // count in the six below. A later row gives num_channels=63 and expects 8, so the
             // count is limited before it is packed.
             EXPECT_EQ(m.num_ppmin, (PPM_IN_TRAIN1 << 6) | 4);
             EXPECT_EQ(m.train_sw, 14);
             EXPECT_EQ(m.ppmin_centerpw, 1520);
             EXPECT_EQ(m.ppmin_deltapw, 420);
             // In channel mode the map holds channel indexes from 0, so Ch3 is 2. AIL is not a
             // channel and gives -1, and map9 and map0 lie outside the map and are ignored.
             EXPECT_EQ(m.ppm_map[0], 2);
             EXPECT_EQ(m.ppm_map[1], -1);
             EXPECT_EQ(m.ppm_map[2], -1);
         }},
        {"[ppm-in]\nmode=Stick\nmap1=THR\nmode=weird\n", "", true,
         [](const struct Model &m) {
             // The unknown mode "weird" leaves the stick mode in place. In this mode the map holds
             // source numbers, so THR is 3.
             EXPECT_EQ(m.num_ppmin, PPM_IN_TRAIN2 << 6);
             EXPECT_EQ(m.ppm_map[0], 3);
         }},
        {"[ppm-in]\nmode=extend\nnum_channels=63\n", "", true,
         [](const struct Model &m) { EXPECT_EQ(m.num_ppmin, (PPM_IN_SOURCE << 6) | 8); }},
        {"[ppm-in]\nrate=2\n", "Unknown Section: 'ppm-in'\n", false, nullptr},
        {"[gui-128x64]\nBattery=1,2\n", "", true,
         [](const struct Model &m) { EXPECT_EQ(ELEM_TYPE(&m.pagecfg2.elem[0]), ELEM_BATTERY); }},
        {"[wings]\nspan=2\n", "Unknown Section: 'wings'\n", false, nullptr},
    };
    run_rows(rows);
}

/* Sections read later see what earlier ones set: the protocol's options
   and telemetry names are those of the protocol read so far. */
TEST_F(ModelRead, SectionsDependOnTheRadioBeforeThem)
{
    TELEMETRY_SetType(TELEM_VODU);
    // Volt1 is a valid name in both telemetry sets. The protocol line between the two alarms is
    // the only reason they get different numbers.
    write_file("m.ini", "[telemalarm3]\nsource=Volt1\n[radio]\nprotocol=DSM2\n[telemalarm4]\nsource=Volt1\n");
    clear_model(1);
    EXPECT_EQ(CONFIG_ParseModelFile("m.ini", &Model), 0);
    EXPECT_EQ(Model.telem_alarm[2], TELEM_VODU_VOLT1);
    EXPECT_EQ(Model.telem_alarm[3], TELEM_DSM_FLOG_VOLT1);

    // With the sections in this order no protocol is known when the option line is read. The line
    // is accepted, not reported, and its value is lost.
    EXPECT_EQ(parse("[protocol_opts]\nTelemetry=On\n[radio]\nprotocol=DSM2\n"), 0);
    EXPECT_EQ(Model.proto_opts[0], 0) << "read before the protocol: ignored";
    EXPECT_EQ(parse("[radio]\nprotocol=DSM2\n[protocol_opts]\nTelemetry=On\n"), 0);
    // On is position 1 in the DSM option list, while for VODU position 1 is Off. The same text
    // therefore depends on the protocol for its value.
    EXPECT_EQ(Model.proto_opts[0], 1);

    EXPECT_EQ(parse("[ppm-in]\nmap1=Ch3\nmode=channel\n"), 0);
    // Compare 2 for the same map line in channel mode. The conversion to a channel index happens
    // while the map line is read, so a mode that comes later does not change it.
    EXPECT_EQ(Model.ppm_map[0], 23) << "a map read before the mode keeps the source number";
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
}

// Tests of the complete read with CONFIG_ReadModel, which adds steps that parse() alone does not
// show: default names, the default layout, dropping and packing of mixers, and automap.
class ModelLoad : public ModelRead {
protected:
    void SetUp() override
    {
        ModelRead::SetUp();
        // A model without its own gui section takes its main page from this file. Several tests
        // recognise it by the battery element in slot 0.
        write_file("layout/default.ini", "[gui-128x64]\nBattery=102,1\nquickpage1=Timers\n");
    }
};

TEST_F(ModelLoad, NameAndRadioOnlyGiveTheDefaults)
{
    write_file("models/model2.ini", "name=Basic\n[radio]\nprotocol=VODU\nnum_channels=8\n");
    EXPECT_EQ(CONFIG_ReadModel(2), 1);
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
    // Reading a model also makes it the current one; no separate call selects it.
    EXPECT_EQ(CONFIG_GetCurrentModel(), 2);
    EXPECT_STREQ(Model.name, "Basic");
    EXPECT_EQ(Model.protocol, PROTOCOL_VODU);
    EXPECT_EQ(Model.num_channels, 8);
    EXPECT_EQ(ELEM_TYPE(&Model.pagecfg2.elem[0]), ELEM_BATTERY);
    EXPECT_EQ(ELEM_X(&Model.pagecfg2.elem[0]), 102);
    EXPECT_FALSE(ELEM_USED(&Model.pagecfg2.elem[1]));
    EXPECT_EQ(Model.pagecfg2.quickpage[0], PAGEID_TIMER);
    for (const struct Limit &l : Model.limits) {
        EXPECT_EQ(l.max, 150);
        EXPECT_EQ(l.min, 150);
        EXPECT_EQ(l.servoscale, 100);
        EXPECT_EQ(l.flags, 0);
    }
    EXPECT_EQ(Model.mixers[0].src, 0);
    // A freshly cleared mixer has a scalar of 100, as the parse tests show, but a full read packs
    // the used mixers together and sets the rest to zero. Unused slots must be recognised by
    // source 0, not by their defaults.
    EXPECT_EQ(Model.mixers[0].scalar, 0) << "unused entries are cleared by the compaction";
    for (u8 mix : Model.swashmix)
        EXPECT_EQ(mix, 60);
    for (const struct Trim &t : Model.trims)
        EXPECT_EQ(t.step, 1);
    EXPECT_EQ(Model.ppm_map[7], -1);
    EXPECT_EQ(Model.ppmin_centerpw, 1500);
    EXPECT_EQ(Model.ppmin_deltapw, 400);
    EXPECT_EQ(Model.tx_power, TXPOWER_100uW) << "the module has an amplifier";
}

TEST_F(ModelLoad, UnnamedOrMissingModelsAreNamedByNumber)
{
    write_file("models/model3.ini", "[radio]\nprotocol=PPM\n");
    CONFIG_ReadModel(3);
    // The file has no name line, so the name is built from the model number.
    EXPECT_STREQ(Model.name, "Model3");
    EXPECT_EQ(Model.tx_power, TXPOWER_150mW) << "no module, no amplifier";
    EXPECT_EQ(HEADLESS_TakeOutput(), "");

    CONFIG_ReadModel(7);
    // A missing file prints a message but the read still completes: the model gets its number as
    // name, becomes the current one and receives the default layout.
    EXPECT_EQ(HEADLESS_TakeOutput(), "Failed to parse Model file: models/model7.ini\n");
    EXPECT_STREQ(Model.name, "Model7");
    EXPECT_EQ(CONFIG_GetCurrentModel(), 7);
    EXPECT_EQ(ELEM_TYPE(&Model.pagecfg2.elem[0]), ELEM_BATTERY);

    // An empty name counts as no name. Number 0 uses models/default.ini and so becomes Model0.
    write_file("models/default.ini", "name=\n");
    CONFIG_ReadModel(0);
    EXPECT_STREQ(Model.name, "Model0");
}

TEST_F(ModelLoad, ParseErrorKeepsWhatWasRead)
{
    write_file("models/model1.ini", "name=Half\n[channel1]\nwidth=3\nsubtrim=7\n");
    CONFIG_ReadModel(1);
    EXPECT_EQ(HEADLESS_TakeOutput(), "channel1: Unknown key: width\nFailed to parse Model file: models/model1.ini\n");
    EXPECT_STREQ(Model.name, "Half");
    // The subtrim line comes after the bad width line and is stored all the same, so reading goes
    // on past an error. The failure is only reported at the end.
    EXPECT_EQ(Model.limits[0].subtrim, 7);
}

// Five mixers are read and three remain. Ch2 has no template and Ch3 has a cyclic one, so theirs
// are removed and the later mixers move up: RUD goes from slot 3 to 1, and the Virt1 mixer from
// slot 4 to 2.
TEST_F(ModelLoad, TemplatesDecideWhichMixersStay)
{
    write_file("models/model1.ini",
               "[channel1]\ntemplate=simple\n[mixer]\nsrc=AIL\ndest=Ch1\n\n"
               "[mixer]\nsrc=ELE\ndest=Ch2\n\n"
               "[channel3]\ntemplate=cyclic1\n[mixer]\nsrc=THR\ndest=Ch3\n\n"
               "[channel4]\ntemplate=complex\n[mixer]\nsrc=RUD\ndest=Ch4\nusetrim=0\n\n"
               "[virtchan1]\ntemplate=simple\n[mixer]\nsrc=Ch4\ndest=Virt1\n");
    CONFIG_ReadModel(1);
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
    EXPECT_EQ(Model.mixers[0].src, 1);
    EXPECT_EQ(Model.mixers[0].flags, MIXER_APPLY_TRIM);
    EXPECT_EQ(Model.mixers[1].src, 4);
    EXPECT_EQ(Model.mixers[1].flags, 0);
    EXPECT_EQ(Model.mixers[2].src, 21 + 3);
    EXPECT_EQ(Model.mixers[3].src, 0) << "no template, or a cyclic one, drops the channel's mixers";
}

// The file is written with elevator on channel 1 and throttle on channel 3. DSM2 wants throttle
// first and elevator third, so the two swap.
TEST_F(ModelLoad, AutomapMovesChannelsToTheProtocolOrder)
{
    write_file("models/model1.ini",
               "automap=1\n[radio]\nprotocol=DSM2\n"
               "[channel1]\ntemplate=simple\n[mixer]\nsrc=ELE\ndest=Ch1\n"
               "[channel3]\ntemplate=complex\n[mixer]\nsrc=THR\ndest=Ch3\n");
    CONFIG_ReadModel(1);
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
    // The throttle mixer is second in the file but now first in the table, since the mixers are
    // put in the order of their new channels.
    EXPECT_EQ(Model.mixers[0].src, 3);
    EXPECT_EQ(Model.mixers[0].dest, 0);
    EXPECT_EQ(Model.mixers[1].src, 2);
    EXPECT_EQ(Model.mixers[1].dest, 2);
    // The template has to travel with its channel. If it stayed behind, the throttle mixer on
    // channel 1 would be paired with the simple template of the elevator.
    EXPECT_EQ(Model.templates[0], MIXERTEMPLATE_COMPLEX);
    EXPECT_EQ(Model.templates[2], MIXERTEMPLATE_SIMPLE);
}

// clear_model(0) clears only what a template will fill in again, where clear_model(1) resets the
// whole record. Each field is first given a value different from its default, so that both kept
// and reset fields can be seen.
TEST_F(ModelLoad, ClearForATemplateKeepsTheModel)
{
    CONFIG_ReadModel(5);
    strcpy(Model.name, "Kept");
    Model.protocol = PROTOCOL_DSMX;
    Model.timer[0].timer = 90;
    // Set to zero first, so that the scalar of 100 and the trim flag checked below can only come
    // from clear_model.
    Model.mixers[0] = {};
    Model.mixers[0].src = 1;
    Model.templates[0] = MIXERTEMPLATE_SIMPLE;
    Model.trims[0].src = 2;
    Model.swash_type = SWASH_TYPE_120;
    Model.swash_invert = 3;
    Model.swashmix[1] = 10;
    Model.limits[0].subtrim = 5;
    Model.limits[0].max = 50;
    clear_model(0);
    EXPECT_STREQ(Model.name, "Kept");
    EXPECT_EQ(Model.protocol, PROTOCOL_DSMX);
    EXPECT_EQ(Model.timer[0].timer, 90);
    EXPECT_EQ(Model.mixers[0].src, 0);
    EXPECT_EQ(Model.mixers[0].scalar, 100);
    EXPECT_EQ(Model.mixers[0].flags, MIXER_APPLY_TRIM);
    EXPECT_EQ(Model.templates[0], MIXERTEMPLATE_NONE);
    EXPECT_EQ(Model.trims[0].src, 0);
    EXPECT_EQ(Model.trims[0].step, 1);
    EXPECT_EQ(Model.swash_type, SWASH_TYPE_NONE);
    EXPECT_EQ(Model.swash_invert, 0);
    EXPECT_EQ(Model.swashmix[1], 60);
    // The limits are handled field by field: the subtrim stays as it was, but the maximum goes
    // back to 150.
    EXPECT_EQ(Model.limits[0].subtrim, 5);
    EXPECT_EQ(Model.limits[0].max, 150);
}

TEST(ModelFileName, ByNumber)
{
    char file[MODEL_FILE_LEN];
    get_model_file(file, sizeof file, 0);
    EXPECT_STREQ(file, "models/default.ini");
    get_model_file(file, sizeof file, 12);
    EXPECT_STREQ(file, "models/model12.ini");
    // 255 is the largest model number that fits a u8, so this is the longest name the buffer must
    // hold.
    get_model_file(file, sizeof file, 255);
    EXPECT_STREQ(file, "models/model255.ini");
}

TEST(ModelValues, NamesCompareIgnoringCaseAndBlanks)
{
    struct Case {
        const char *a, *b;
        int result;
    };
    // An underscore and a space compare equal, and a shorter text sorts before a longer one that
    // begins with it. The result is exactly -1, 0 or 1, not just a sign.
    const Case cases[] = {
        {"RUD DR", "rud_dr", 0}, {"Ch1", "CH1", 0}, {"", "", 0}, {"a", "b", -1},
        {"b", "a", 1},           {"abc", "ab", 1},  {"ab", "abc", -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mapstrcasecmp(c.a, c.b), c.result) << c.a << " / " << c.b;
}

TEST(ModelValues, SourceNames)
{
    struct Case {
        const char *name;
        u8 src;
        bool message;
    };
    // A two-position switch without a number means its position 1: GEAR is 14, and !DR is 0x80 |
    // 12 = 0x8C, while DR0 is 11. FMODE alone is refused, and so is Ch13, as there are 12
    // channels.
    const Case cases[] = {
        {"AIL", 1, false},      {"!THR", 0x83, false},   {"rud_dr1", 8, false},  {"RUD DR0", 7, false},
        {"Ch3", 23, false},     {"virt2", 34, false},    {"PPM1", 43, false},    {"None", 0, false},
        {"!None", 0x80, false}, {"RIGHT_V", 3, false},   {"left h", 4, false},   {"GEAR", 14, false},
        {"!DR", 0x8C, false},   {"DR0", 11, false},      {"FMODE", 0, true},     {"Ch13", 0, true},
        {"PITCH", 0, true},
    };
    HEADLESS_Reset();
    // A virtual channel may carry a name of its own, but get_source must still refuse it. Only
    // Virt1 is valid, so renaming a channel can't change what a model file refers to.
    strcpy(Model.virtname[0], "PITCH");
    for (const Case &c : cases) {
        EXPECT_EQ(get_source("sec", c.name), c.src) << c.name;
        EXPECT_EQ(HEADLESS_TakeOutput(), c.message ? std::string("sec: Could not parse Source ") + c.name + "\n" : "");
    }
    // These tests have no fixture to restore Model, so the name is removed by hand before other
    // tests use it.
    memset(Model.virtname, 0, sizeof Model.virtname);

    EXPECT_EQ(get_button("trim1", "trimrh+"), 8);
    EXPECT_EQ(get_button("trim1", "Exit"), 18);
    EXPECT_EQ(get_button("trim1", "None"), 0);
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
    // An unknown button and None both return 0. Only the printed message tells them apart.
    EXPECT_EQ(get_button("trim1", "TRIM_L"), 0);
    EXPECT_EQ(HEADLESS_TakeOutput(), "trim1: Could not parse Button TRIM_L\n");
}

// Values are limited to -127..127 for S8 and 0..255 for U8, but S16 wraps: 70000 - 65536 = 4464. A
// minus sign counts even inside a number, so "1-2" is read as -12. An empty text gives one value,
// 0, while "7x" gives none.
TEST(ModelValues, NumberLists)
{
    struct Case {
        const char *text;
        int type;
        int room;
        std::vector<int> values;
        const char *rest;
    };
    // The rest shows where parsing stopped. After "10,20," the comma is already consumed and "Ch3"
    // is left; when the room runs out first, the comma stays, as in ",GEAR".
    const Case cases[] = {
        {"1,2,3", S8, 13, {1, 2, 3}, ""},
        {"-200,300", S8, 13, {-127, 127}, ""},
        {"-5,300", U8, 13, {0, 255}, ""},
        {"70000,-3", S16, 5, {4464, -3}, ""},
        {"1-2", S16, 5, {-12}, ""},
        {"10,20,Ch3", S16, 5, {10, 20}, "Ch3"},
        {"12,17,0,1,0,GEAR", S16, 5, {12, 17, 0, 1, 0}, ",GEAR"},
        {"1,2,3,4", S8, 3, {1, 2, 3}, ",4"},
        {"", S8, 3, {0}, ""},
        {"7x", S8, 3, {}, "x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        s16 wide[16] = {};
        s8 narrow[16] = {};
        u8 bytes[16] = {};
        // Each element type has its own buffer, because the parser gets an untyped pointer and
        // writes elements of the width that the type argument names.
        void *vals = c.type == S16 ? static_cast<void *>(wide) : c.type == S8 ? static_cast<void *>(narrow) : bytes;
        // Passed by address: it holds the room on entry and the number of values read on return.
        int count = c.room;
        EXPECT_STREQ(parse_partial_int_list(c.text, vals, &count, c.type), c.rest);
        // Must stop the test on a mismatch, since the loop below uses count to index the expected
        // values.
        ASSERT_EQ(count, static_cast<int>(c.values.size()));
        for (int i = 0; i < count; i++)
            EXPECT_EQ(c.type == S16 ? wide[i] : c.type == S8 ? narrow[i] : bytes[i], c.values[i]);
        // The buffers start as zeros and have 16 entries while the largest room is 13, so the
        // entry just past the room exists and must still be zero.
        EXPECT_EQ(c.type == S16 ? wide[c.room] : c.type == S8 ? narrow[c.room] : bytes[c.room], 0) << "nothing past the room";
        EXPECT_EQ(parse_int_list(c.text, vals, c.room, c.type), count);
    }
}

TEST(ModelIcons, DefaultsByTypeAndParsedNames)
{
    memset(&Model, 0, sizeof Model);
    EXPECT_STREQ(CONFIG_GetIcon(MODELTYPE_HELI), "modelico/heli.bmp");
    EXPECT_STREQ(CONFIG_GetIcon(MODELTYPE_PLANE), "modelico/plane.bmp");
    // With no icon set, the current icon follows the model type. Once a name has been parsed it
    // takes precedence.
    Model.type = MODELTYPE_PLANE;
    EXPECT_STREQ(CONFIG_GetCurrentIcon(), "modelico/plane.bmp");
    EXPECT_EQ(CONFIG_ParseIconName(Model.icon, "car.bmp"), 1);
    EXPECT_STREQ(CONFIG_GetCurrentIcon(), "modelico/car.bmp");
    EXPECT_EQ(CONFIG_ParseIconName(Model.icon, ".."), 0);
    EXPECT_EQ(CONFIG_ParseIconName(Model.icon, ""), 0);
    // The refused names ".." and "" above leave the icon that was set before them untouched.
    EXPECT_STREQ(Model.icon, "modelico/car.bmp");
    memset(&Model, 0, sizeof Model);

    HEADLESS_Reset();
    EXPECT_EQ(CONFIG_ParseModelType("Plane"), MODELTYPE_PLANE);
    EXPECT_EQ(CONFIG_ParseModelType("heli"), MODELTYPE_HELI);
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
    // The function falls back to heli and prints a message. A type=boat line in a file ends as
    // heli too, but as a silent error.
    EXPECT_EQ(CONFIG_ParseModelType("boat"), MODELTYPE_HELI);
    EXPECT_EQ(HEADLESS_TakeOutput(), "Unknown model type: boat\n");
}

TEST(ModelNames, TablesOfLaterModules)
{
    EXPECT_EQ(PAGE_GetNumPages(), 27);
    EXPECT_STREQ(PAGE_GetName(0), "None");
    EXPECT_STREQ(PAGE_GetName(1), "None");
    EXPECT_STREQ(PAGE_GetName(3), "D/R & Exp");
    EXPECT_STREQ(PAGE_GetName(25), "About Velmora");
    EXPECT_STREQ(PAGE_GetName(26), "Welcome");
    // 27 is one past the last page and must give an empty text, not a read beyond the table. The
    // element, rate and datalog names are tested past their ends in the same way.
    EXPECT_STREQ(PAGE_GetName(27), "");
    EXPECT_STREQ(GetElemName(ELEM_BAR), "Bargraph");
    EXPECT_STREQ(GetElemName(ELEM_TXPOWER), "TxPower");
    EXPECT_STREQ(GetElemName(ELEM_LAST), "");
    EXPECT_STREQ(STDMIXER_ModeName(0), "Advanced");
    EXPECT_STREQ(STDMIXER_ModeName(1), "Standard");
    // A number beyond the two modes still gives "Standard": only 0 is Advanced.
    EXPECT_STREQ(STDMIXER_ModeName(2), "Standard");
    EXPECT_STREQ(DATALOG_RateString(0), "1 sec");
    EXPECT_STREQ(DATALOG_RateString(4), "60 sec");
    EXPECT_STREQ(DATALOG_RateString(5), "");

    TELEMETRY_SetType(TELEM_VODU);
    // The index runs through consecutive groups: timers 0-3, telemetry 4-12, inputs 13-32,
    // channels 33-44, virtual channels 45-54, PPM 55-62 and GPS 63-66. These are also the bit
    // positions in the datalog source mask, so moving a group changes what an existing mask
    // selects.
    const std::pair<int, const char *> sources[] = {
        {0, "Timer1"}, {3, "Timer4"}, {4, "TelemV1"}, {12, "TelemRPM2"}, {13, "AIL"},   {32, "FMODE2"},
        {33, "Ch1"},   {44, "Ch12"},  {45, "Virt1"},  {54, "Virt10"},    {55, "PPM1"},  {62, "PPM8"},
        {63, "GPS Coords"}, {64, "GPS Alt."}, {65, "GPS Speed"}, {66, "GPS Time"}, {67, ""},
    };
    char str[32];
    for (const auto &[idx, name] : sources)
        EXPECT_STREQ(DATALOG_Source(str, sizeof str, idx), name) << idx;
    char small[4];
    // The text is cut to three characters and a terminating zero to fit the 4-byte buffer.
    EXPECT_STREQ(DATALOG_Source(small, sizeof small, 63), "GPS");
}

/* The bundled models, read as the handset reads them at start. */
class ModelBundled : public ModelTest {
protected:
    void SetUp() override
    {
        // Must be set before the base SetUp, which calls install_fakes() and reads it there.
        fake_only_missing = true;
        ModelTest::SetUp();
        ASSERT_EQ(chdir(VELMORA_SOURCE_DIR "/filesystem/zere10"), 0);
        CONFIG_LoadTx();
        // Set again after CONFIG_LoadTx, which reads the transmitter settings, because the models'
        // stick names depend on the mode.
        Transmitter.mode = MODE_1;
        // Discards what the setup printed, so that the checks on the models see only their own
        // messages.
        HEADLESS_TakeOutput();
    }

    /* Sticks and knobs centred, switches in position 0, then one mixer pass. */
    void load(u8 num, const std::function<void()> &controls = nullptr)
    {
        CONFIG_ReadModel(num);
        // A failure here leaves load() only; the calling test goes on with its own checks.
        ASSERT_EQ(HEADLESS_TakeOutput(), "");
        // The controls run from 0 to 10, so 5 is the centre. With a plain full-range mixer, 10
        // gives 10000 on a channel and 0 gives -10000.
        Gui.aileron = Gui.elevator = Gui.throttle = Gui.rudder = Gui.aux4 = Gui.aux5 = 5;
        Gui.rud_dr = Gui.ele_dr = Gui.ail_dr = Gui.gear = Gui.mix = Gui.fmod = 0;
        // Runs after the controls were centred, so a test names only those it moves, and before
        // the mixer pass that reads them.
        if (controls)
            controls();
        // Comes after the model is read and before the pass, so that each load starts the mixer
        // afresh for its own model.
        MIXER_Init();
        MIXER_CalcChannels();
    }
};

constexpr int NUM_BUNDLED = 30; /* 20 demos, then default models */

std::string file_text(const char *path)
{
    // A file that can't be opened gives an empty text and no error. The end of the model list is
    // tested with exactly that.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/* Where a section comes in the written file: channels and their mixers,
   then virtual channels, then the sections from ppm-in on. */
int section_rank(const std::string &section)
{
    const char *const order[] = {"radio", "protocol_opts", "channel", "virtchan", "ppm-in", "trim",
                                 "swash", "timer", "telemalarm", "datalog", "safety", "gui-128x64"};
    // The section's place in the list counts in hundreds and its own number is added: channel3 is
    // 303 and virtchan10 is 410. A section without a number adds 0, so radio is 100.
    for (int i = 0; i < static_cast<int>(std::size(order)); i++)
        if (section.rfind(order[i], 0) == 0)
            return (i + 1) * 100 + atoi(section.c_str() + strlen(order[i]));
    // An unknown section ranks below everything, so it fails the order check of the caller.
    return -1;
}

TEST_F(ModelBundled, EveryFileLoadsWithoutAMessageAndKeepsItsMixers)
{
    for (int num = 0; num <= NUM_BUNDLED; num++) {
        char file[MODEL_FILE_LEN];
        get_model_file(file, sizeof file, static_cast<u8>(num));
        SCOPED_TRACE(file);
        // 12 characters is the length of an 8.3 file name, counted without the directory.
        EXPECT_LE(strlen(file) - strlen("models/"), 12u);
        const std::string text = file_text(file);
        ASSERT_FALSE(text.empty());

        int rank = 0;
        int mixers = 0;
        // The first search also finds a section on the very first line. Later ones look for a
        // bracket after a newline, so a bracket inside a line does not count.
        for (size_t at = text.find('['); at != std::string::npos; at = text.find("\n[", at + 1)) {
            // The first hit points at the bracket itself, later ones at the newline before it,
            // hence one or two characters to skip.
            const size_t start = text[at] == '[' ? at + 1 : at + 2;
            const std::string section = text.substr(start, text.find(']', start) - start);
            // Mixer sections repeat below their channels and have no place of their own in the
            // order, so they are only counted.
            if (section == "mixer") {
                mixers++;
                continue;
            }
            const int r = section_rank(section);
            // The rank must rise strictly, so a section that appears twice fails as well.
            EXPECT_GT(r, rank) << "[" << section << "] out of the written order";
            rank = r;
        }

        CONFIG_ReadModel(static_cast<u8>(num));
        EXPECT_EQ(HEADLESS_TakeOutput(), "");
        int used = 0;
        // Counting can stop at the first source of 0, because a full read leaves the used mixers
        // packed at the start.
        while (used < NUM_MIXERS && Model.mixers[used].src)
            used++;
        EXPECT_EQ(used, mixers) << "a channel without a template loses its mixers";
        EXPECT_NE(Model.name[0], '\0');
        EXPECT_LT(strlen(Model.name), 24u);
        EXPECT_TRUE(ELEM_USED(&Model.pagecfg2.elem[0]));
    }
    char next[MODEL_FILE_LEN];
    get_model_file(next, sizeof next, NUM_BUNDLED + 1);
    EXPECT_TRUE(file_text(next).empty()) << "the model list ends at the first missing number";
}

// Each load reads the file again and centres the controls, so the cases don't influence each
// other. Channels counts from 0: channel 3 is Channels[2].
TEST_F(ModelBundled, EachModelDrivesItsChannels)
{
    load(0, [] { Gui.throttle = 10; Gui.mix = 2; });
    EXPECT_STREQ(Model.name, "Default");
    EXPECT_EQ(Model.protocol, PROTOCOL_VODU);
    EXPECT_EQ(Model.num_channels, 8);
    EXPECT_EQ(Model.safety[0], SAFE_MIN);
    EXPECT_EQ(Model.timer[0].type, TIMER_COUNTDOWN);
    EXPECT_EQ(Model.timer[0].timer, 300);
    EXPECT_EQ(Channels[2], 10000) << "throttle on channel 3 (EATRG)";
    EXPECT_EQ(Channels[7], 10000) << "MIX in position 2";
    load(0, [] { Gui.mix = 1; Gui.gear = 1; });
    EXPECT_EQ(Channels[7], 0);
    EXPECT_EQ(Channels[4], 10000);

    load(1, [] { Gui.elevator = 0; });
    EXPECT_STREQ(Model.name, "Trainer");
    EXPECT_EQ(Model.fixed_id, 123456u) << "the first start's model starts bound";
    EXPECT_EQ(Channels[0], -10000);

    load(2, [] { Gui.elevator = 10; Gui.ele_dr = 1; });
    // Full elevator would be 10000; with the switch in position 1 the rate is 70 %.
    EXPECT_EQ(Channels[0], 7000) << "low rate of the elevator";
    EXPECT_EQ(ELEM_TYPE(&Model.pagecfg2.elem[4]), ELEM_BAR) << "the model's own layout";
    load(2, [] { Gui.throttle = 5; });
    // The throttle is centred, yet the curve lifts its middle point to 10 % of the range, so 1000
    // and not 0.
    EXPECT_EQ(Channels[2], 1000) << "middle point of the throttle curve";

    load(3, [] { Gui.throttle = 10; });
    EXPECT_EQ(Model.protocol, PROTOCOL_DSM2);
    EXPECT_EQ(Model.fixed_id, 123456u);
    EXPECT_EQ(Model.telem_alarm[0], TELEM_DSM_FLOG_VOLT1);
    EXPECT_EQ(Model.telem_alarm[1], TELEM_DSM_FLOG_FRAMELOSS);
    EXPECT_EQ(Channels[0], 10000) << "throttle on channel 1 (TAERG)";

    load(4, [] { Gui.rudder = 10; });
    EXPECT_EQ(Model.protocol, PROTOCOL_PPM);
    EXPECT_EQ(Model.proto_opts[0], 1500);
    EXPECT_EQ(Model.proto_opts[3], 22500);
    EXPECT_EQ(Channels[3], 10000);

    load(5, [] { Gui.aileron = 10; });
    EXPECT_EQ(Model.swash_type, SWASH_TYPE_120);
    EXPECT_STREQ(Model.virtname[2], "PIT");
    EXPECT_EQ(Channels[0], 0);
    // Full aileron of 10000 times the swash mix of 60 % is 6000. The opposite servo moves by the
    // same amount the other way, and channel 1 does not move.
    EXPECT_EQ(Channels[1], 6000) << "aileron through the swash plate at 60 %";
    EXPECT_EQ(Channels[5], -6000);
    EXPECT_EQ(Channels[2], 3000) << "throttle curve, normal flight mode";
    load(5, [] { Gui.gear = 1; });
    EXPECT_EQ(Channels[2], -10000) << "throttle hold";

    load(6, [] { Gui.aileron = 10; });
    EXPECT_EQ(Model.protocol, PROTOCOL_FLYSKY);
    EXPECT_EQ(Channels[0], 10000) << "aileron moved to channel 1 (AETRG)";
    EXPECT_EQ(Channels[1], 0);

    load(7, [] { Gui.aileron = 10; });
    EXPECT_STREQ(CONFIG_GetCurrentIcon(), "modelico/glider.bmp");
    // 10000 from the aileron and 5000 from the flap add up. The opposite side gets -10000 + 5000 =
    // -5000, so the flap moves both the same way and the aileron moves them apart.
    EXPECT_EQ(Channels[1], 15000) << "aileron plus half flap";
    EXPECT_EQ(Channels[4], -5000) << "the other aileron";

    load(8, [] { Gui.throttle = 0; });
    EXPECT_EQ(Model.protocol, PROTOCOL_HUBSAN);
    EXPECT_EQ(Channels[2], -10000);

    // No control is moved, since only the trainer settings are checked. 14 is position 1 of the
    // GEAR switch.
    load(9);
    EXPECT_EQ(Model.num_ppmin, (PPM_IN_TRAIN1 << 6) | 4);
    EXPECT_EQ(Model.ppm_map[3], 3);
    EXPECT_EQ(Model.train_sw, 14);

    load(10, [] { Gui.aileron = 0; });
    EXPECT_EQ(Model.protocol, PROTOCOL_USBHID);
    EXPECT_EQ(Channels[0], -10000);
}

} // namespace
