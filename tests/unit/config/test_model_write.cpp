/* The model writer: the text of each section kind, the bundled models
   written back byte for byte, failed writes, the change check, the reset,
   templates, and the save at power-off. */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "config/model.h"
#include "config/tx.h"
#include "headless.h"
#include "model_fixture.h"
#include "model_trip.h"
#include "main.h"
#include "misc.h"
#include "mixer.h"
#include "pages/common/_pages.h"
#include "protocol/protocol.h"
#include "saved_globals.h"
#include "scratch.h"
#include "startup_fixture.h"
#include "target/common/emu/emu.h"
#include "telemetry.h"

namespace {

constexpr int NUM_DEMOS = 20;    /* models 1 to 20 show what the handset does */
constexpr int NUM_BUNDLED = 30;  /* then default models, free for new ones */

/* Works in a scratch copy of the filesystem root with every radio module
   present; the record and the protocol table are put back at the end. */
class ModelWrite : public RootCopyTest {
protected:
    // Every radio module is made present and the telemetry type is fixed before the record is
    // cleared, so no test depends on the modules set in the copied tx.ini or on what ran earlier.
    void SetUp() override
    {
        enter_root_copy("model-write");
        for (auto &pin : Transmitter.module_enable)
            pin.port = 1;
        Transmitter.module_poweramp = 0x0F;
        keep_protocol_table();
        TELEMETRY_SetType(TELEM_VODU);
        clear_model(1);
        HEADLESS_Reset();
    }

    void TearDown() override
    {
        // The protocol is stopped before the base class undoes the set-up, so it is stopped while
        // the protocol table it was started from is still in place.
        PROTOCOL_DeInit();
        RootCopyTest::TearDown();
    }

    // Reads from the source tree and not from the scratch copy, so the text stays the reference
    // even after a test has overwritten or removed its copy of the file.
    static std::string bundled(int num)
    {
        char file[MODEL_FILE_LEN];
        get_model_file(file, sizeof file, static_cast<u8>(num));
        return read_file(std::string(VELMORA_SOURCE_DIR "/filesystem/zere10/") + file);
    }
};

/* A cleared model named T with protocol None and no layout, as written;
   a case adds lines at these places. */
struct Parts {
    std::string top;      /* after the name; empty: the mode line alone */
    std::string radio;
    std::string body;     /* between the radio section and the datalog */
    std::string datalog;  /* empty: switch and rate alone */
    std::string safety;
    std::string gui;
};

// The radio lines go between num_channels and tx_power, where the writer puts fixed_id. A given
// top or datalog replaces the default lines altogether, so a case that sets one must repeat the
// lines it wants to keep, such as mixermode. The body brings its own blank lines.
std::string file_of(const Parts &p)
{
    return "name=T\n" + (p.top.empty() ? std::string("mixermode=Advanced\n") : p.top)
        + "[radio]\nprotocol=None\nnum_channels=0\n" + p.radio + "tx_power=100uW\n\n" + p.body + "[datalog]\n"
        + (p.datalog.empty() ? std::string("switch=None\nrate=1 sec\n") : p.datalog)
        + "[safety]\n" + p.safety + "[gui-128x64]\n" + p.gui;
}

// The change is made on a record that was just cleared and named T, so a case lists nothing but
// its differences, in the record and in the text.
struct Case {
    const char *name;
    std::function<void()> set;
    Parts expected;
};

u8 src(const char *name)
{
    return get_source("test", name);
}

// Sets two fields and leaves the others as clear_model left them. The destination counts from 0
// through the output channels and on into the virtual ones: 3 is written as Ch4, NUM_OUT_CHANNELS
// + 1 as Virt2.
void add_mixer(int at, const char *source, int dest)
{
    Model.mixers[at].src = src(source);
    Model.mixers[at].dest = static_cast<u8>(dest);
}

TEST_F(ModelWrite, EachSectionKindIsWrittenInItsForm)
{
    const std::vector<Case> cases = {
        {"cleared model", [] {}, {}},
        {"top keys", [] {
             // The value is written as a signed 32-bit number: 3000000000 - 4294967296 =
             // -1294967296. The fixed id in the next case wraps the same way.
             Model.permanent_timer = 3000000000u;
             Model.mixer_mode = MIXER_STANDARD;
             CONFIG_ParseIconName(Model.icon, "glider.bmp");
             Model.type = MODELTYPE_PLANE;
         }, {"permanent_timer=-1294967296\nmixermode=Standard\nicon=glider.bmp\ntype=plane\n", "", "", "", "", ""}},
        {"fixed id from 2^31 on is negative", [] { Model.fixed_id = 0x80000001u; },
         {"", "fixed_id=-2147483647\n", "", "", "", ""}},
        {"subtrim-only channel", [] { Model.limits[2].subtrim = 5; },
         {"", "", "[channel3]\nsubtrim=5\n\n", "", "", ""}},
        {"every channel key, then its mixers", [] {
             struct Limit &l = Model.limits[0];
             l.flags = CH_REVERSE | CH_FAILSAFE_EN;
             l.safetysw = src("GEAR1");
             l.failsafe = -30;
             l.safetyval = -100;
             l.max = 120;
             // The lower limit is held without its sign and written with it, so 110 here becomes
             // min=-110, while max is written as it stands.
             l.min = 110;
             l.speed = 7;
             l.subtrim = -12;
             l.servoscale = 90;
             l.servoscale_neg = 80;
             Model.templates[0] = MIXERTEMPLATE_COMPLEX;
             add_mixer(0, "ELE", 0);
         }, {"", "", "[channel1]\nreverse=1\nsafetysw=GEAR1\nfailsafe=-30\nsafetyval=-100\nmax=120\nmin=-110\n"
                     "speed=7\nsubtrim=-12\nscalar=90\nscalar-=80\ntemplate=complex\n[mixer]\nsrc=ELE\ndest=Ch1\n\n",
             "", "", ""}},
        {"a fail-safe value without its flag is no change", [] { Model.limits[1].failsafe = 30; }, {}},
        {"mixers grouped by channel, every mixer key", [] {
             // This mixer is first in the list but last in the text, since the writer goes channel
             // by channel: the two for Ch4 in their list order, then Ch5, then Virt2. A blank line
             // ends each channel's group, not each mixer.
             add_mixer(0, "AIL", NUM_OUT_CHANNELS + 1);
             add_mixer(1, "!THR", 3);
             struct Mixer &m = Model.mixers[1];
             m.sw = src("FMODE1");
             m.scalar = -50;
             m.offset = 10;
             // Assigning the whole field drops the trim flag as well, which is why usetrim=0 is
             // expected here and not for the mixers whose flags are left alone.
             m.flags = MUX_ADD;
             // Smoothing is a flag kept in the same field as the curve type. The writer splits
             // them into curvetype=3point and smooth=1; the cast is needed because the or of the
             // two is an int.
             m.curve.type = static_cast<enum CurveType>(CURVE_3POINT | CURVE_SMOOTH);
             m.curve.points[0] = -100;
             m.curve.points[1] = 0;
             m.curve.points[2] = 100;
             add_mixer(2, "RUD", 3);
             Model.mixers[2].curve.type = CURVE_EXPO;
             Model.mixers[2].curve.points[0] = 20;
             Model.mixers[2].curve.points[1] = 30;
             add_mixer(3, "GEAR1", 4);
             Model.mixers[3].curve.type = CURVE_FIXED;
             Model.mixers[3].curve.points[0] = 55; /* a fixed curve has no points to write */
         }, {"", "", "[mixer]\nsrc=!THR\ndest=Ch4\nswitch=FMODE1\nscalar=-50\noffset=10\nusetrim=0\nmuxtype=add\n"
                     "curvetype=3point\npoints=-100,0,100\nsmooth=1\n[mixer]\nsrc=RUD\ndest=Ch4\ncurvetype=expo\n"
                     "points=20,30\n\n[mixer]\nsrc=GEAR1\ndest=Ch5\ncurvetype=fixed\n\n"
                     "[mixer]\nsrc=AIL\ndest=Virt2\n\n", "", "", ""}},
        {"virtual channels: a name of 10, a template, a bare one", [] {
             // The copy has a fixed length and brings no terminator of its own, so the writer must
             // stop after ten characters by itself. The second virtual channel has neither name,
             // template nor mixer and gets no section.
             memcpy(Model.virtname[0], "ABCDEFGHIJ", VIRT_NAME_LEN);
             Model.templates[NUM_OUT_CHANNELS + 2] = MIXERTEMPLATE_EXPO_DR;
             add_mixer(0, "AIL", NUM_OUT_CHANNELS + 2);
         }, {"", "", "[virtchan1]\nname=ABCDEFGHIJ\n[virtchan3]\ntemplate=expo_dr\n[mixer]\nsrc=AIL\ndest=Virt3\n\n",
             "", "", ""}},
        {"trainer input by channel", [] {
             // The upper two bits hold the mode and the lower six the number of channels, so this
             // one byte gives both mode=channel and num_channels=4.
             Model.num_ppmin = (PPM_IN_TRAIN1 << 6) | 4;
             Model.train_sw = src("GEAR1");
             // Map entries count channels from 0: 2 is written as Ch3 and 0 as Ch1. Entries left
             // as cleared get no line, so 0 must not be taken to mean unset.
             Model.ppm_map[0] = 2;
             Model.ppm_map[3] = 0;
         }, {"", "", "[ppm-in]\nmode=channel\nnum_channels=4\nswitch=GEAR1\ncenterpw=1500\ndeltapw=400\nmap1=Ch3\n"
                     "map4=Ch1\n\n", "", "", ""}},
        {"trainer input extending, no switch or map", [] {
             Model.num_ppmin = (PPM_IN_SOURCE << 6) | 2;
             // This entry is there to be left out: in extend mode no map line is written, even
             // with a map set.
             Model.ppm_map[0] = 3;
         }, {"", "", "[ppm-in]\nmode=extend\nnum_channels=2\ncenterpw=1500\ndeltapw=400\n\n", "", "", ""}},
        {"trims, swash, timers and alarms without blank lines", [] {
             Model.trims[0].src = 2;
             Model.trims[0].pos = get_button("t", "TRIMLV+");
             Model.trims[0].neg = get_button("t", "TRIMLV-");
             Model.trims[2].src = src("AUX4");
             Model.trims[2].pos = get_button("t", "TRIMRH+");
             Model.trims[2].neg = get_button("t", "TRIMRH-");
             // The source names one position of the switch, but the trim line names the switch
             // alone: FMODE0 is written as FMODE.
             Model.trims[2].sw = src("FMODE0");
             Model.trims[2].step = 5;
             Model.trims[2].value[1] = -3;
             Model.swash_type = SWASH_TYPE_120;
             // Each direction has its own bit. The two set here give ele_inv=1 and col_inv=1, and
             // the clear one between them gives no line.
             Model.swash_invert = 1 | 4;
             Model.swashmix[2] = 80;
             Model.timer[0].type = TIMER_COUNTDOWN;
             Model.timer[0].src = src("THR");
             Model.timer[0].timer = 300;
             Model.timer[0].val = 99; /* only a permanent timer keeps its value */
             Model.timer[2].type = TIMER_PERMANENT;
             Model.timer[2].resetsrc = src("GEAR0");
             Model.timer[2].val = 3600000;
             Model.telem_alarm[1] = TELEM_VODU_TEMP1;
             Model.telem_alarm_val[1] = 50;
             // The flags hold one bit per alarm, counted from 0: the value 2 is bit 1, so it
             // belongs to telem_alarm[1], written as telemalarm2 with above=1.
             Model.telem_flags = 2;
         }, {"", "", "[trim1]\nsrc=LEFT_V\npos=TRIMLV+\nneg=TRIMLV-\n[trim3]\nsrc=AUX4\npos=TRIMRH+\nneg=TRIMRH-\n"
                     "switch=FMODE\nstep=5\nvalue=0,-3,0\n[swash]\ntype=120\nele_inv=1\ncol_inv=1\ncol_mix=80\n"
                     "[timer1]\ntype=countdown\nsrc=THR\ntime=300\n[timer3]\ntype=permanent\nresetsrc=GEAR0\n"
                     "val=3600000\n[telemalarm2]\nsource=Temp1\nabove=1\nvalue=50\n", "", "", ""}},
        {"datalog sources and safety entries", [] {
             Model.datalog.enable = src("GEAR1");
             Model.datalog.rate = 2;
             // The sources are a bit set with the lowest bit first: bit b of byte n is index 8n +
             // b. This is index 0, Timer1; 0x80 in byte 7 is 7 * 8 + 7 = 63, and in byte 8 it is
             // 71.
             Model.datalog.source[0] = 1;
             Model.datalog.source[8] = 0x80; /* index 71 lies past the last source */
             Model.datalog.source[7] = 0x80; /* index 63 */
             // The table is indexed by source number, and entry 0, which is no source, is written
             // under the name Auto.
             Model.safety[0] = SAFE_MIN;
             Model.safety[src("GEAR1")] = SAFE_MAX;
         }, {"", "", "", "switch=GEAR1\nrate=10 sec\nsource=Timer1\nsource=GPS Coords\n", "Auto=min\nGEAR1=max\n", ""}},
        {"layout elements end at y = 0, then the quick pages", [] {
             ELEM_SetPosType(&Model.pagecfg2.elem[0], 10, 20, ELEM_BAR);
             // What the number means depends on the element type: 3 is Ch3 for this bar and Timer1
             // for the box after it, and the vertical trim below writes its 2 as a bare number.
             Model.pagecfg2.elem[0].src = 3;
             ELEM_SetPosType(&Model.pagecfg2.elem[1], 40, 15, ELEM_BIGBOX);
             Model.pagecfg2.elem[1].src = 3;
             ELEM_SetPosType(&Model.pagecfg2.elem[2], 1, 14, ELEM_VTRIM);
             Model.pagecfg2.elem[2].src = 2;
             ELEM_SetPosType(&Model.pagecfg2.elem[3], 10, 16, ELEM_TOGGLE);
             Model.pagecfg2.elem[3].src = src("GEAR0");
             memcpy(Model.pagecfg2.elem[3].extra, "\x06\x07\x09", 3); /* two positions: the third is 0 */
             ELEM_SetPosType(&Model.pagecfg2.elem[4], 102, 1, ELEM_BATTERY);
             // A height of 0 marks the end of the list, so neither this element nor the one after
             // it is written, although that one has a valid position.
             ELEM_SetPosType(&Model.pagecfg2.elem[5], 7, 0, ELEM_MODELICO);
             ELEM_SetPosType(&Model.pagecfg2.elem[6], 50, 50, ELEM_TXPOWER);
             // Quick pages count from 0 here and from 1 in the file, and the two left at 0 get no
             // line. The expected text asks PAGE_GetName for the names, so renaming a page does
             // not break the case.
             Model.pagecfg2.quickpage[1] = 2;
             Model.pagecfg2.quickpage[3] = 3;
         }, {"", "", "", "", "",
             "Bargraph=10,20,Ch3\nBig-box=40,15,Timer1\nV-trim=1,14,2\nToggle=10,16,6,7,0,GEAR\nBattery=102,1\n"
             "quickpage2=" + std::string(PAGE_GetName(2)) + "\nquickpage4=" + PAGE_GetName(3) + "\n"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, or the settings of one would show up in the file of the next.
        clear_model(1);
        strcpy(Model.name, "T");
        c.set();
        // Saving under number 4 a record cleared as model 1 also shows that the text does not
        // depend on the number: the name stays T.
        ASSERT_EQ(CONFIG_WriteModel(4), 1);
        EXPECT_EQ(read_file("models/model4.ini"), file_of(c.expected));
        EXPECT_EQ(HEADLESS_TakeOutput(), "");
    }
}

TEST_F(ModelWrite, ProtocolOptionsByTheProtocolsTable)
{
    const char *const head = "name=T\nmixermode=Advanced\n[radio]\nprotocol=";
    const char *const tail = "[datalog]\nswitch=None\nrate=1 sec\n[safety]\n[gui-128x64]\n";
    struct OptCase {
        const char *name;
        enum Protocols protocol;
        // Values by position in the protocol's option table. For an option with a list the value
        // is an index: for VODU, 0 is written as On and 1 as Off. The numeric options of PPM are
        // written as the numbers themselves.
        std::vector<s16> opts;
        const char *radio_and_opts;
    } cases[] = {
        {"VODU on", PROTOCOL_VODU, {0}, "VODU\nnum_channels=0\ntx_power=100uW\n\n[protocol_opts]\nTelemetry=On\n\n"},
        {"VODU off", PROTOCOL_VODU, {1}, "VODU\nnum_channels=0\ntx_power=100uW\n\n[protocol_opts]\nTelemetry=Off\n\n"},
        {"no options", PROTOCOL_USBHID, {}, "USBHID\nnum_channels=0\ntx_power=100uW\n\n"},
        {"numeric options", PROTOCOL_PPM, {1500, 400, 300, 22500},
         "PPM\nnum_channels=0\ntx_power=100uW\n\n[protocol_opts]\nCenter PW=1500\nDelta PW=400\nNotch PW=300\n"
         "Frame Size=22500\n\n"},
        {"a list value outside the list gives its first entry", PROTOCOL_FLYSKY, {7},
         "Flysky\nnum_channels=0\ntx_power=100uW\n\n[protocol_opts]\nWLToys V9x9=Off\n\n"},
    };
    for (const OptCase &c : cases) {
        SCOPED_TRACE(c.name);
        clear_model(1);
        strcpy(Model.name, "T");
        Model.protocol = c.protocol;
        for (size_t i = 0; i < c.opts.size(); i++)
            Model.proto_opts[i] = c.opts[i];
        // The load comes after the options are filled in and must leave them alone: the second row
        // still expects its 1, written as Off.
        PROTOCOL_Load(1);
        ASSERT_EQ(CONFIG_WriteModel(4), 1);
        EXPECT_EQ(read_file("models/model4.ini"), std::string(head) + c.radio_and_opts + tail);
        HEADLESS_TakeOutput();
    }
}

TEST_F(ModelWrite, OptionLinesOfAProtocolWithoutOptionsAreTakenAndDropped)
{
    const std::string radio = "name=T\nmixermode=Advanced\n[radio]\nprotocol=J6Pro\nnum_channels=6\ntx_power=150mW\n\n";
    const std::string rest = "[datalog]\nswitch=None\nrate=1 sec\n[safety]\n[gui-128x64]\nBattery=102,1\n";
    // The options sit where the writer would put them. The text expected back is the same file
    // without that section and its blank line, so everything else must survive the read and the
    // write.
    write_file("models/model4.ini", radio + "[protocol_opts]\nCenter PW=1400\nTelemetry=On\n\n" + rest);
    EXPECT_EQ(CONFIG_ReadModel(4), 1);
    // Option lines that fit no option of the protocol are passed over without a message, and the
    // check below shows that 1400 does not end up in the first option value.
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
    EXPECT_EQ(Model.proto_opts[0], 0);
    ASSERT_EQ(CONFIG_WriteModel(4), 1);
    EXPECT_EQ(read_file("models/model4.ini"), radio + rest);
}

/* A save keeps the mode of the file it replaces, and (where the process
   may set them: as root) its owner and group; a new file gets the mode the
   umask leaves. Model saves, copies to another model and tx.ini alike. */
TEST_F(ModelWrite, ASaveKeepsTheModeAndOwnerOfTheFileItReplaces)
{
    // One record serves all the saves below; the number given to CONFIG_WriteModel picks the file,
    // so saving to model 2 copies model 1 over it.
    CONFIG_ReadModel(1);
    HEADLESS_TakeOutput();
    struct Case {
        const char *path;
        int (*save)();
        mode_t mode; /* 0: no file before */
    };
    // The 0444 row works because a save writes a temporary file that then takes the old one's
    // place, so the old file need not be writable. The second tx.ini row has another mode, so a
    // fixed 0600 for that file would fail.
    const Case cases[] = {
        {"models/model1.ini", [] { return int(CONFIG_WriteModel(1)); }, 0600},
        {"models/model2.ini", [] { return int(CONFIG_WriteModel(2)); }, 0640},
        {"models/model3.ini", [] { return int(CONFIG_WriteModel(3)); }, 0444},
        {"tx.ini", [] { return CONFIG_WriteTx(); }, 0600},
        {"tx.ini", [] { return CONFIG_WriteTx(); }, 0604},
        {"models/model30.ini", [] { return int(CONFIG_WriteModel(30)); }, 0},
        {"tx.ini", [] { return CONFIG_WriteTx(); }, 0},
    };
    const bool root = geteuid() == 0;
    // A fixed mask makes the mode of a new file predictable: 0666 without 022 is 0644. The mask
    // belongs to the whole process, so the old one is put back after the loop.
    const mode_t old_umask = umask(022);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path + std::string(" ") + std::to_string(c.mode));
        // The result is ignored on purpose, as the file may or may not be there. Without this, a
        // row with mode 0 would find the bundled file or the one from an earlier row.
        unlink(c.path);
        if (c.mode) {
            write_file(c.path, "old\n");
            // Set by chmod after the file exists, because a mode given at creation would be cut by
            // the umask.
            ASSERT_EQ(chmod(c.path, c.mode), 0);
            if (root) {
                // The ids differ from root's own 0, so a new file that did not take over the owner
                // and group would be noticed.
                ASSERT_EQ(chown(c.path, 4321, 4322), 0);
            }
        }
        ASSERT_EQ(c.save(), 1);
        EXPECT_EQ(HEADLESS_TakeOutput(), "");
        EXPECT_NE(read_file(c.path), "old\n");
        struct stat st;
        ASSERT_EQ(stat(c.path, &st), 0);
        // The mask drops the file type bits that stat returns with the mode and keeps the
        // permission, set-id and sticky bits.
        EXPECT_EQ(st.st_mode & 07777, c.mode ? c.mode : 0644);
        if (root && c.mode) {
            EXPECT_EQ(st.st_uid, 4321u);
            EXPECT_EQ(st.st_gid, 4322u);
        } else {
            // Without root, or for a new file, the owner is the process itself.
            EXPECT_EQ(st.st_uid, geteuid());
        }
    }
    umask(old_umask);
}

/* Read, write, read: the same record and the bundled text. */
TEST_F(ModelWrite, EveryBundledModelIsWrittenBackByteForByte)
{
    static struct Model first;
    // Starts at 0, the default model that a reset reads, so that file is held to the writer's form
    // as well.
    for (int num = 0; num <= NUM_BUNDLED; num++) {
        SCOPED_TRACE(num);
        CONFIG_ReadModel(static_cast<u8>(num));
        memcpy(&first, &Model, sizeof first);
        ASSERT_EQ(CONFIG_WriteModel(static_cast<u8>(num)), 1);
        char file[MODEL_FILE_LEN];
        get_model_file(file, sizeof file, static_cast<u8>(num));
        EXPECT_EQ(read_file(file), bundled(num));
        CONFIG_ReadModel(static_cast<u8>(num));
        EXPECT_EQ(memcmp(&first, &Model, sizeof first), 0);
        // Reading sets the reference the change check compares with, so right after a read the
        // record counts as unchanged.
        EXPECT_FALSE(CONFIG_IsModelChanged());
    }
    HEADLESS_TakeOutput();
}

TEST_F(ModelWrite, AFailedWriteLeavesTheOldFileAndSaysSo)
{
    const std::string before = read_file("models/model1.ini");
    CONFIG_ReadModel(1);
    strcpy(Model.name, "Changed");
    HEADLESS_TakeOutput();

    // A folder under the temporary file's name makes the open fail even for root, whom file
    // permissions would not stop.
    ASSERT_EQ(mkdir("models/model1.ini.tmp", 0755), 0); /* no temporary file can be made */
    EXPECT_EQ(CONFIG_WriteModel(1), 0);
    EXPECT_EQ(HEADLESS_TakeOutput(), "Couldn't open file: models/model1.ini\n");
    EXPECT_EQ(read_file("models/model1.ini"), before);
    // The name was changed after the read, so this does try to save, and it passes the failure on
    // as 0.
    EXPECT_EQ(CONFIG_SaveModelIfNeeded(), 0);
    HEADLESS_TakeOutput();
    ASSERT_EQ(rmdir("models/model1.ini.tmp"), 0);

    /* written, but it cannot take the place of a folder */
    ASSERT_EQ(unlink("models/model9.ini"), 0);
    // Here the temporary file can be written and the last step fails, since a file cannot replace
    // a folder. That is why the message says write and not open.
    ASSERT_EQ(mkdir("models/model9.ini", 0755), 0);
    EXPECT_EQ(CONFIG_WriteModel(9), 0);
    EXPECT_EQ(HEADLESS_TakeOutput(), "Couldn't write file: models/model9.ini\n");
    EXPECT_EQ(access("models/model9.ini.tmp", F_OK), -1) << "the temporary file is removed";
}

TEST_F(ModelWrite, SavedOnlyWhenTheRecordChangedAndStillChangedAfter)
{
    CONFIG_ReadModel(1);
    EXPECT_FALSE(CONFIG_IsModelChanged());
    ASSERT_EQ(unlink("models/model1.ini"), 0);
    // The result 1 means that nothing failed, not that a file was written; the removed file tells
    // the two apart.
    EXPECT_EQ(CONFIG_SaveModelIfNeeded(), 1);
    EXPECT_EQ(access("models/model1.ini", F_OK), -1) << "nothing changed: nothing written";

    Model.limits[0].subtrim = 4;
    EXPECT_TRUE(CONFIG_IsModelChanged());
    EXPECT_EQ(CONFIG_SaveModelIfNeeded(), 1);
    EXPECT_NE(read_file("models/model1.ini").find("subtrim=4\n"), std::string::npos);
    EXPECT_TRUE(CONFIG_IsModelChanged()) << "a save does not renew the reference";
    // The file is removed again so that its return proves a second write. The record still differs
    // from the one read, and so each further call saves once more.
    ASSERT_EQ(unlink("models/model1.ini"), 0);
    EXPECT_EQ(CONFIG_SaveModelIfNeeded(), 1);
    EXPECT_EQ(access("models/model1.ini", F_OK), 0) << "the second save writes again";
    HEADLESS_TakeOutput();
}

TEST_F(ModelWrite, ResetGivesTheDefaultModelUnderTheCurrentNumber)
{
    CONFIG_ReadModel(3);
    HEADLESS_TakeOutput();
    CONFIG_ResetModel();
    EXPECT_EQ(CONFIG_GetCurrentModel(), 3);
    EXPECT_STREQ(Model.name, "Model3");
    EXPECT_EQ(Model.protocol, PROTOCOL_VODU);
    // The reset does not renew the reference, which is still model 3 as read, so the save that
    // follows really writes.
    EXPECT_TRUE(CONFIG_IsModelChanged());
    ASSERT_EQ(CONFIG_SaveModelIfNeeded(), 1);
    std::string expected = bundled(0);
    // Only the first line is replaced, up to but not including its line break, so the rest of the
    // default file must come back byte for byte.
    expected.replace(0, expected.find('\n'), "name=Model3");
    EXPECT_EQ(read_file("models/model3.ini"), expected);
    HEADLESS_TakeOutput();
}

/* The models after the demos are the default model under their own number,
   as Reset on the model setup page leaves it, so a new model need not take
   the place of a demo. */
TEST_F(ModelWrite, TheModelsAfterTheDemosAreResetModels)
{
    for (int num = NUM_DEMOS + 1; num <= NUM_BUNDLED; num++) {
        SCOPED_TRACE(num);
        char file[MODEL_FILE_LEN];
        get_model_file(file, sizeof file, static_cast<u8>(num));
        // With the file gone, the text compared below can come only from the reset and the save.
        // Reading the absent file still makes its number the current one, which gives the model
        // its name.
        ASSERT_EQ(unlink(file), 0);
        CONFIG_ReadModel(static_cast<u8>(num));
        HEADLESS_TakeOutput();
        CONFIG_ResetModel();
        ASSERT_EQ(CONFIG_SaveModelIfNeeded(), 1);
        EXPECT_EQ(read_file(file), bundled(num));
    }
    HEADLESS_TakeOutput();
}

TEST_F(ModelWrite, TemplatesReplaceMixersAndTrimsOnly)
{
    CONFIG_ReadModel(1);
    HEADLESS_TakeOutput();
    static struct Model before;
    memcpy(&before, &Model, sizeof before);

    EXPECT_EQ(CONFIG_ReadTemplate("missing.ini"), 0);
    EXPECT_EQ(HEADLESS_TakeOutput(), "Failed to parse Model file: template/missing.ini\n");
    EXPECT_EQ(memcmp(&before, &Model, sizeof before), 0) << "a missing template changes nothing";

    // The mixer is for channel 2 and that channel is given a template, since a channel without one
    // keeps no mixers. The first trim is set to show that the others are emptied.
    write_file("template/mix.ini", "template=Mix only\n[channel2]\ntemplate=complex\n[mixer]\nsrc=RUD\ndest=Ch2\n"
                                   "[trim1]\nsrc=AUX4\npos=TRIMLV+\nneg=TRIMLV-\n");
    EXPECT_EQ(CONFIG_ReadTemplate("mix.ini"), 1);
    EXPECT_STREQ(Model.name, "Trainer");
    EXPECT_EQ(Model.protocol, PROTOCOL_VODU);
    EXPECT_EQ(memcmp(Model.timer, before.timer, sizeof Model.timer), 0);
    EXPECT_EQ(memcmp(&Model.pagecfg2, &before.pagecfg2, sizeof Model.pagecfg2), 0);
    EXPECT_EQ(Model.mixers[0].src, src("RUD"));
    // The list ends after the one mixer, so none of the model's former mixers is left behind it.
    // The same goes for the template of channel 1 and the second trim below.
    EXPECT_EQ(Model.mixers[1].src, 0);
    EXPECT_EQ(Model.templates[1], MIXERTEMPLATE_COMPLEX);
    EXPECT_EQ(Model.templates[0], MIXERTEMPLATE_NONE);
    EXPECT_EQ(Model.trims[0].src, src("AUX4"));
    EXPECT_EQ(Model.trims[1].src, 0);
    EXPECT_TRUE(CONFIG_IsModelChanged());

    /* a plane template in the VODU order lands in DSM's order */
    CONFIG_ReadModel(3);
    HEADLESS_TakeOutput();
    // With automap the destinations are taken as the VODU order and moved to that of the model's
    // protocol: throttle on Ch3 goes to the first channel, destination 0.
    write_file("template/map.ini", "automap=1\n[mixer]\nsrc=THR\ndest=Ch3\n");
    EXPECT_EQ(CONFIG_ReadTemplate("map.ini"), 1);
    EXPECT_EQ(Model.mixers[0].dest, 0) << "throttle on channel 1";

    /* a template naming a protocol starts it as loading a model does */
    write_file("template/radio.ini", "[radio]\nprotocol=VODU\nnum_channels=6\n[mixer]\nsrc=AIL\ndest=Ch1\n");
    EXPECT_EQ(CONFIG_ReadTemplate("radio.ini"), 1);
    EXPECT_EQ(Model.protocol, PROTOCOL_VODU);
    EXPECT_EQ(Model.num_channels, 6);
    HEADLESS_TakeOutput();
}

TEST_F(ModelWrite, BundledTemplatesReadWithoutAMessage)
{
    const char *const names[] = {"plane.ini", "elevon.ini", "vtail.ini", "heli_120.ini"};
    for (const char *name : names) {
        SCOPED_TRACE(name);
        // The longest name here, heli_120.ini, is exactly 12 characters.
        EXPECT_LE(strlen(name), 12u);
        const std::string text = read_file(std::string("template/") + name);
        ASSERT_FALSE(text.empty());
        // Only the keys before the first section are searched, because a name inside a virtual
        // channel's section is allowed.
        const std::string top = text.substr(0, text.find('['));
        EXPECT_EQ(top.find("name="), std::string::npos) << "a name would rename the model";
        // A reverse search that may start no later than 0 can match only at the beginning, so this
        // tests for a prefix.
        EXPECT_EQ(text.rfind("template=", 0), 0u) << "the chooser's label comes first";
        // Two of these are cut short on purpose: "[timer" covers a timer of any number and "[gui-"
        // a layout for any screen size.
        for (const char *banned : {"[radio]", "[timer", "[gui-"})
            EXPECT_EQ(text.find(banned), std::string::npos) << banned;
        CONFIG_ReadModel(1);
        HEADLESS_TakeOutput();
        EXPECT_EQ(CONFIG_ReadTemplate(name), 1);
        EXPECT_EQ(HEADLESS_TakeOutput(), "");
        EXPECT_NE(Model.mixers[0].src, 0);
        EXPECT_STREQ(Model.name, "Trainer");
    }
}

/* What the handset runs after laying a template is what it runs once the
   model is saved and read back: the same record (as far as the file keeps
   it) and the same mixer list, entry for entry. */
void expect_template_survives_a_reload(u8 num, const char *name)
{
    SCOPED_TRACE(std::string("model ") + std::to_string(num) + ", template " + name);
    CONFIG_ReadModel(num);
    // A failed ASSERT leaves this function only, not the test that called it, so a loop in the
    // caller goes on with its next pair.
    ASSERT_EQ(CONFIG_ReadTemplate(name), 1);
    static struct Model laid;
    memcpy(&laid, &Model, sizeof laid);
    // This overwrites the scratch copy of the model, so the next template laid on the same number
    // starts from the outcome of this one and not from the bundled file.
    ASSERT_EQ(CONFIG_WriteModel(num), 1);
    CONFIG_ReadModel(num);
    EXPECT_EQ(MODELTEST_TripDifferences(laid, Model), "");
    // Stricter than the comparison above, which passes over what the file does not keep: here the
    // order and every byte of the mixers must agree.
    EXPECT_EQ(memcmp(laid.mixers, Model.mixers, sizeof laid.mixers), 0) << "the mixer runs the same list";
    HEADLESS_TakeOutput();
}

TEST_F(ModelWrite, ATemplateLeavesWhatASaveAndReloadGives)
{
    struct Row {
        const char *name, *text;
        u8 model;
        std::function<void()> check;
    };
    const Row rows[] = {
        /* a channel without a template keeps no mixers, laid or read */
        {"ele.ini", "[mixer]\nsrc=ELE\n", 1, [] { EXPECT_EQ(Model.mixers[0].src, 0); }},
        /* a standard model's throttle mixer, moved from the first channel
           of another channel order, gets the three flight modes */
        {"thr1.ini", "[channel1]\ntemplate=complex\n[mixer]\nsrc=THR\ndest=Ch1\n", 11, [] {
             // The template puts throttle on Ch1, and the mixers are looked up on the third
             // channel (index 2) after the move: one without a switch and one each for FMODE1 and
             // FMODE2. Channel 1 must be left with none.
             struct Mixer mixers[NUM_MIXERS];
             ASSERT_EQ(MIXER_GetMixers(2, mixers, NUM_MIXERS), 3);
             EXPECT_EQ(mixers[0].sw, 0);
             EXPECT_EQ(mixers[1].sw, src("FMODE1"));
             EXPECT_EQ(mixers[2].sw, src("FMODE2"));
             EXPECT_EQ(MIXER_GetMixers(0, mixers, NUM_MIXERS), 0);
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        write_file(std::string("template/") + row.name, row.text);
        CONFIG_ReadModel(row.model);
        ASSERT_EQ(CONFIG_ReadTemplate(row.name), 1);
        // The check runs twice, on the record as laid and, after the helper, on the record read
        // back. The helper reads the model again first, so it does not lay the template a second
        // time over this result.
        row.check();
        expect_template_survives_a_reload(row.model, row.name);
        row.check();
    }
}

TEST_F(ModelWrite, EveryBundledTemplateOverEveryBundledModelSurvivesAReload)
{
    // Five templates over 31 models, from the default model 0 on. The template loop is the outer
    // one, so each model file already holds the earlier templates' outcome when the next one is
    // laid.
    for (const char *name : {"plane.ini", "elevon.ini", "vtail.ini", "heli_120.ini", "heli_std.ini"})
        for (int num = 0; num <= NUM_BUNDLED; num++)
            expect_template_survives_a_reload(static_cast<u8>(num), name);
}

/* The handset started on a copy of the bundled filesystem. */
class ModelPowerOff : public StartupTest {
protected:
    std::string model_path(int num) const { return root_path("models/model" + std::to_string(num) + ".ini"); }
};


TEST_F(ModelPowerOff, AnUnchangedModelIsLeftAsItWas)
{
    const std::string before = read_file(model_path(1));
    MAIN_Startup();
    EventLoop();
    // The key stays down from here on, and the next pass of the event loop ends the process.
    EMU_KeyDown("'", '\'', 0);
    // The loop runs in a child process, so its exit does not end the test. The files it writes are
    // seen here, but its changes to memory are not.
    EXPECT_EXIT(EventLoop(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(read_file(model_path(1)), before);
}

TEST_F(ModelPowerOff, AChangedModelIsWrittenAndAFailedWriteSaysSo)
{
    MAIN_Startup();
    EventLoop();
    // Changed before the exit check, so the child process has the change and must save it on its
    // way out.
    Model.limits[1].subtrim = 9;
    EMU_KeyDown("'", '\'', 0);
    EXPECT_EXIT(EventLoop(), ::testing::ExitedWithCode(0), "");
    const std::string written = read_file(model_path(1));
    EXPECT_NE(written.find("[channel2]\nsubtrim=9\ntemplate=simple\n"), std::string::npos) << written;

    const std::string before = read_file(model_path(1));
    ASSERT_EQ(mkdir((model_path(1) + ".tmp").c_str(), 0755), 0);
    // Drops the messages gathered so far, since the child would report them too and the pattern
    // below allows nothing before its first line.
    HEADLESS_TakeOutput();
    // In this process the record is still changed and the key still down, so a second child tries
    // to save again and meets the folder. The messages are kept in memory, and the exit handler
    // reports them so that the pattern can match them; the exit code is 1, not 0.
    EXPECT_EXIT(
        {
            atexit(HEADLESS_ReportOutputAtExit);
            EventLoop();
        },
        ::testing::ExitedWithCode(1), "^Couldn't open file: models/model1.ini\nThe changed files were not saved\n$");
    // The failed save must leave the file as the first child wrote it, with the subtrim of 9.
    EXPECT_EQ(read_file(model_path(1)), before);
}

} // namespace
