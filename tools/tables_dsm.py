#!/usr/bin/env python3
# Prints the DSM2/DSMX constant tables (PN codes, the bind data-code tail,
# channel maps and chip set-up lists) as C++ arrays, read from the Markdown
# text of the protocol description whose path is the only argument.
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tables_common import (description_text, hexbytes, listed_after, print_tables, reg_pairs,  # noqa: E402
                           reg_value_array, section, u8_array)


def pn_table(part):
    rows = []
    for line in part.splitlines():
        m = re.match(r"\| (\d) \| (.*) \|$", line)
        if m and len(m.group(2).split("|")) == 9:
            rows.append([hexbytes(c) for c in m.group(2).split("|")])
    assert len(rows) == 5, len(rows)
    out = ["constexpr std::array<std::array<std::array<u8, PN_LEN>, PN_COLS>, PN_ROWS> pncodes = {{"]
    for r in rows:
        out.append("    {{")
        for col in r:
            assert len(col) == 8
            out.append("        {{" + ", ".join(col) + "}},")
        out.append("    }},")
    out.append("}};")
    return out


def pn_bind(part):
    m = re.search(r"`pn_bind`, 8 bytes\): ([0-9A-F ]+)\.", part)
    b = hexbytes(m.group(1))
    assert len(b) == 8
    return [u8_array("pn_bind", "PN_LEN", b)]


def ch_maps(part):
    out = ["constexpr std::array<std::array<u8, MAP_SLOTS>, MAP_COUNT> ch_map = {{"]
    n = 0
    for line in part.splitlines():
        m = re.match(r"\| (\d+) \(`ch_map\d+`\) \| ([0-9, ]+) \| (.*) \|$", line)
        if not m:
            continue
        entries = [e.strip() for e in m.group(2).split(",")]
        tail = m.group(3).strip()
        entries += [e.strip() for e in tail.split(",")] if tail != "-" else ["255"] * 7
        assert len(entries) == 14
        out.append("    {{" + ", ".join(entries) + "}},  /* " + m.group(1) + " channels */")
        n += 1
    assert n == 9
    out.append("}};")
    return out


def setup_lists(part):
    return (reg_value_array("config_regs", reg_pairs(listed_after(part, "Chip set-up (`cyrf_config`)")))
            + reg_value_array("configdata_regs", reg_pairs(listed_after(part, "Data-mode set-up (`cyrf_configdata`)"))))


def main():
    print_tables(section(description_text(), "DSM2/DSMX protocol"), pn_table, pn_bind, ch_maps, setup_lists)


if __name__ == "__main__":
    main()
