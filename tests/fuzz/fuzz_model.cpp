/* Fuzzing the model-file reader: any file is read into the model record
   without fault, whatever its sections, keys and values. */
#include <cstdint>
#include <cstdlib>

#include "config/model.h"
#include "fuzz_scratch.h"
#include "headless.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::enter_scratch("model", {"models", "layout"});
    fuzz::write_input("models/model1.ini", data, size);
    CONFIG_ReadModel(1);
    HEADLESS_TakeOutput();
    fuzz::leave_scratch();
    return 0;
}
