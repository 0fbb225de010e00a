/* Fuzzing the model file's round trip: any file read, written by the model
   writer and read again gives the same model, but for what the writer leaves out. */
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "config/model.h"
#include "config/tx.h"
#include "fuzz_scratch.h"
#include "headless.h"
#include "model_trip.h"
#include "scratch.h"
#include "telemetry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (fuzz::enter_scratch("model-trip", {"models", "layout"})) {
        fuzz::copy_bundled("layout/default.ini");
        /* every radio module present, so each protocol shows its options */
        for (auto &pin : Transmitter.module_enable)
            pin.port = 1;
        Transmitter.module_poweramp = 0x0F;
    }
    fuzz::write_input("models/model1.ini", data, size);
    TELEMETRY_SetType(TELEM_VODU);
    const std::string differences = MODELTEST_RoundTrip(1);
    const std::string written = differences.empty() ? std::string() : read_file("models/model1.ini");
    HEADLESS_TakeOutput();
    fuzz::leave_scratch();
    if (!differences.empty()) {
        fprintf(stderr, "read again, the model differs:\n%s-- as written:\n%s", differences.c_str(), written.c_str());
        abort();
    }
    return 0;
}
