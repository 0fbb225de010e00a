/* Fuzzing the INI reader through the tx.ini reader: any file loads without
   fault, and what the writer makes of the result reads back the same. */
#include <cstdio>
#include <cstdlib>

#include "config/tx.h"
#include "fuzz_scratch.h"
#include "headless.h"
#include "misc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::enter_scratch("tx");
    fuzz::write_input("tx.ini", data, size);

    CONFIG_LoadTx();
    const u32 loaded = Crc(&Transmitter, sizeof Transmitter);
    CONFIG_WriteTx();
    CONFIG_LoadTx();
    if (Crc(&Transmitter, sizeof Transmitter) != loaded) {
        fprintf(stderr, "tx.ini written from this input reads back differently\n");
        abort();
    }
    HEADLESS_TakeOutput();
    fuzz::leave_scratch();
    return 0;
}
