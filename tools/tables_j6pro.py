#!/usr/bin/env python3
# Prints the J6Pro constant tables (the 19 start-of-packet codes, the bind
# code, the data code and the chip set-up list) as C++ arrays, read from
# the Markdown text of the protocol description whose path is the only
# argument.
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tables_common import (byte_run, description_text, hexbytes, listed_after, reg_names,  # noqa: E402
                           print_tables, reg_pairs, reg_value_array, section, u8_array)


def codes(part):
    out = []
    m = re.search(r"`bind_sop_code`\) " + byte_run(8), part)
    out.append(u8_array("bind_sop_code", "SOP_LEN", hexbytes(m.group(1))))
    m = re.search(r"`data_code`, 16 bytes\) " + byte_run(16), part)
    data = hexbytes(m.group(1))
    out.append("constexpr std::array<u8, DATA_CODE_LEN> data_code = {")
    for i in range(0, len(data), 8):
        out.append("    %s," % ", ".join(data[i:i + 8]))
    out.append("};")
    return out


def sop_rows(part):
    # the table holds two rows per line: | row | bytes | row | bytes |
    rows = {}
    for line in part.splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        for i in range(0, len(cells) - 1, 2):
            if cells[i].isdigit() and re.fullmatch(byte_run(8), cells[i + 1]):
                rows[int(cells[i])] = cells[i + 1]
    assert sorted(rows) == list(range(len(rows))), "rows numbered from 0 without gaps"
    out = ["inline constexpr std::array<std::array<u8, CYRF_SOP_LEN>, %d> CYRF_SOPCODES = {{" % len(rows)]
    for n in sorted(rows):
        out.append("    {{%s}}," % ", ".join(hexbytes(rows[n])))
    out.append("}};")
    return out


def setup_list(part):
    para = listed_after(part, "Chip set-up (hex register = value)")
    para = para[:para.index("; data code;")]
    # the power register's values are or-ed with the model's power
    pairs = reg_pairs(para)
    return reg_value_array("setup_regs", pairs, reg_names("cyrf6936_regs.h", "CYRF"))


def main():
    print_tables(section(description_text(), "J6Pro protocol"), codes, sop_rows, setup_list)


if __name__ == "__main__":
    main()
