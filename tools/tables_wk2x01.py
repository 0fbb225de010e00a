#!/usr/bin/env python3
# Prints the WK2801/WK2601/WK2401 constant tables (the start-of-packet
# code, the three bind prefixes and the chip set-up list around the code)
# as C++ arrays, read from the Markdown text of the protocol description
# whose path is the only argument.
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tables_common import (byte_run, description_text, hexbytes, listed_after, reg_names,  # noqa: E402
                           print_tables, reg_pairs, reg_value_array, section, u8_array)


def sop_code(part):
    m = re.search(r"SOP code %s;" % byte_run(8), part)
    return [u8_array("sop_code", 8, hexbytes(m.group(1)))]


def bind_prefixes(part):
    out = []
    for name in ("init_2801", "init_2601", "init_2401"):
        m = re.search(r"`%s` %s" % (name, byte_run(5)), part)
        out.append(u8_array(name, "BIND_PREFIX_LEN", hexbytes(m.group(1))))
    return out


def setup_lists(part):
    before, after = listed_after(part, "Chip set-up (hex register = value)").split("SOP code above")
    names = reg_names("cyrf6936_regs.h", "CYRF")
    # the first write, the power register, is or-ed with the model's power
    return (reg_value_array("setup_before_sop", reg_pairs(before), names)
            + reg_value_array("setup_after_sop", reg_pairs(after), names))


def main():
    print_tables(section(description_text(), "WK2801, WK2601 and WK2401"), sop_code, bind_prefixes, setup_lists)


if __name__ == "__main__":
    main()
