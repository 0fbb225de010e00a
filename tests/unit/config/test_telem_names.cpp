/* The telemetry record's type, set by the protocol of the model, and the
   long and short names of the items of both telemetry types. */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/telem_names.h"
#include "config/telem_record.h"
#include "saved_globals.h"

namespace {

/* The record cleared before and after each case. */
class TelemetryRecord : public GlobalsTest {
protected:
    void SetUp() override { memset(&Telemetry, 0, sizeof Telemetry); }
    void TearDown() override { memset(&Telemetry, 0, sizeof Telemetry); }
};

using TelemetryNames = TelemetryRecord;

// The name is copied into the returned string before buf goes out of scope, so callers never hold
// a pointer into it.
std::string long_name(u8 telem)
{
    char buf[40];
    return TELEMETRY_Name(buf, sizeof buf, telem);
}

std::string short_name(u8 telem)
{
    char buf[40];
    return TELEMETRY_ShortName(buf, sizeof buf, telem);
}

}  // namespace

TEST_F(TelemetryRecord, TypeFollowsTheProtocol)
{
    // The loop covers each value from PROTOCOL_NONE up to, but not including, PROTOCOL_COUNT, so a
    // protocol added between them is expected to give TELEM_VODU until it is named here.
    for (int p = PROTOCOL_NONE; p < PROTOCOL_COUNT; p++) {
        TELEMETRY_SetTypeByProtocol(static_cast<Protocols>(p));
        EXPECT_EQ(TELEMETRY_Type(), p == PROTOCOL_DSM2 || p == PROTOCOL_DSMX ? TELEM_DSM : TELEM_VODU) << p;
    }
    // The type is first set to TELEM_DSM so that the TELEM_VODU found below must come from the
    // unknown value 7, not from what was there before.
    TELEMETRY_SetType(TELEM_DSM);
    TELEMETRY_SetType(7);
    EXPECT_EQ(TELEMETRY_Type(), TELEM_VODU);
}

TEST_F(TelemetryNames, NamesOfBothTypes)
{
    // An item number means nothing without its type: item 7 is "TelemT4" for TELEM_VODU but
    // "TelemV1" for TELEM_DSM. Items 36 to 40 have a short name only, item 0 is "None" in short
    // form and empty in long form, and numbers without a name, up to the u8 limit of 255, give an
    // empty string rather than an error.
    struct Case {
        int type;
        u8 item;
        const char *long_name;
        const char *short_name;
    };
    const std::vector<Case> cases = {
        {TELEM_VODU, 0, "", "None"},
        {TELEM_VODU, 1, "TelemV1", "Volt1"},
        {TELEM_VODU, 3, "TelemV3", "Volt3"},
        {TELEM_VODU, 4, "TelemT1", "Temp1"},
        {TELEM_VODU, 7, "TelemT4", "Temp4"},
        {TELEM_VODU, 8, "TelemRPM1", "RPM1"},
        {TELEM_VODU, 9, "TelemRPM2", "RPM2"},
        {TELEM_VODU, 10, "", ""},
        {TELEM_VODU, 20, "", ""},
        {TELEM_VODU, 36, "", "Latitude"},
        {TELEM_VODU, 37, "", "Longitude"},
        {TELEM_VODU, 38, "", "Altitude"},
        {TELEM_VODU, 39, "", "Speed"},
        {TELEM_VODU, 40, "", "Time"},
        {TELEM_VODU, 41, "", ""},
        {TELEM_VODU, 42, "", ""},
        {TELEM_VODU, 255, "", ""},
        {TELEM_DSM, 0, "", "None"},
        {TELEM_DSM, 1, "FadesA", "FadesA"},
        {TELEM_DSM, 2, "FadesB", "FadesB"},
        {TELEM_DSM, 3, "FadesL", "FadesL"},
        {TELEM_DSM, 4, "FadesR", "FadesR"},
        {TELEM_DSM, 5, "Loss", "Loss"},
        {TELEM_DSM, 6, "Holds", "Holds"},
        {TELEM_DSM, 7, "TelemV1", "Volt1"},
        {TELEM_DSM, 8, "TelemV2", "Volt2"},
        {TELEM_DSM, 9, "TelemRPM", "RPM"},
        {TELEM_DSM, 10, "TelemT", "Temp"},
        {TELEM_DSM, 11, "", ""},
        {TELEM_DSM, 35, "", ""},
        {TELEM_DSM, 40, "", "Time"},
    };
    for (const Case &c : cases) {
        // Neither name function takes the type as an argument; both go by the one stored in the
        // record, so it has to be set first.
        TELEMETRY_SetType(c.type);
        // The cast prints the item as a number; a u8 would be streamed as a character.
        EXPECT_EQ(long_name(c.item), c.long_name) << "type " << c.type << " item " << int(c.item);
        EXPECT_EQ(short_name(c.item), c.short_name) << "type " << c.type << " item " << int(c.item);
    }
}
