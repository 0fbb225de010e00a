/* The decimal numbers of control lines: the reader of a number in
   millionths. */
#include "target/common/emu/outside/control_decimal.h"

int CONTROL_ReadDecimal(const char *text, s64 *millionths)
{
    const char *p = text;
    // "-0.5" has a whole part of 0, so the sign is kept apart and applied last.
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        p++;
    s64 whole = 0, fraction = 0, weight = 100000;
    bool digits = false;
    for (; *p >= '0' && *p <= '9'; p++) {
        whole = whole * 10 + (*p - '0');
        digits = true;
        // Checked after each digit, so whole cannot overflow however long the text is.
        if (whole > CONTROL_DECIMAL_LIMIT)
            return 0;
    }
    if (*p == '.') {
        for (p++; *p >= '0' && *p <= '9'; p++) {
            // ".25" gives 200000 + 50000 = 250000; after six digits weight is 0.
            fraction += (*p - '0') * weight;
            weight /= 10;
            digits = true;
        }
    }
    if (!digits || *p)
        return 0;
    const s64 value = whole * 1000000 + fraction;
    // "1000000000.5" passes the loop's check and is refused here.
    if (value > CONTROL_DECIMAL_LIMIT * 1000000)
        return 0;
    *millionths = negative ? -value : value;
    return 1;
}
