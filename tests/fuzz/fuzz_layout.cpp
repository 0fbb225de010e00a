/* Fuzzing the layout reader: any layout file fills the main-page elements
   and quick pages without fault, with elements in order and sources in range. */
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "config/model.h"
#include "config/tx.h"
#include "fuzz_scratch.h"
#include "headless.h"
#include "pages/common/_pages.h"
#include "telemetry.h"

namespace {

/* Largest source each element type may hold: box sources run up to the
   last virtual channel (37), bar sources are channels 1-22. */
constexpr u8 BOX_SOURCE_MAX = 37;

u8 source_max(u8 type)
{
    switch (type) {
    case ELEM_SMALLBOX:
    case ELEM_BIGBOX: return BOX_SOURCE_MAX;
    case ELEM_TOGGLE: return NUM_SOURCES;
    case ELEM_BAR: return NUM_CHANNELS;
    case ELEM_VTRIM:
    case ELEM_HTRIM: return NUM_TRIMS;
    default: return 0;
    }
}

/* Elements are taken from the first free one, so the used ones come first. */
void check_layout()
{
    const PageCfg2 &cfg = Model.pagecfg2;
    bool free_seen = false;
    for (int i = 0; i < NUM_ELEMS; i++) {
        const elem &e = cfg.elem[i];
        if (!ELEM_USED(&e)) {
            free_seen = true;
            continue;
        }
        if (free_seen) {
            fprintf(stderr, "element %d is used after a free one\n", i);
            abort();
        }
        const u8 type = ELEM_TYPE(&e);
        if (type >= ELEM_LAST || e.src > source_max(type)) {
            fprintf(stderr, "element %d: type %d, source %d\n", i, type, e.src);
            abort();
        }
    }
    for (u8 page : cfg.quickpage) {
        if (page >= PAGE_GetNumPages()) {
            fprintf(stderr, "quick page %d of %d pages\n", page, PAGE_GetNumPages());
            abort();
        }
    }
}

} // namespace

/* The input's length chooses the telemetry type (its item names are box
   sources) and the stick mode. */
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::enter_scratch("layout", {"layout"});
    fuzz::write_input("layout/fz.ini", data, size);
    TELEMETRY_SetType(size % 2 ? TELEM_DSM : TELEM_VODU);
    Transmitter.mode = static_cast<Mode>(MODE_1 + size / 2 % 4);

    memset(&Model.pagecfg2, 0xA5, sizeof Model.pagecfg2);
    CONFIG_ReadLayout("layout/fz.ini");
    check_layout();
    static PageCfg2 first;
    first = Model.pagecfg2;
    CONFIG_ReadLayout("layout/fz.ini");
    if (memcmp(&first, &Model.pagecfg2, sizeof first) != 0) {
        fprintf(stderr, "the same layout file read twice gives two layouts\n");
        abort();
    }
    HEADLESS_TakeOutput();
    fuzz::leave_scratch();
    return 0;
}
