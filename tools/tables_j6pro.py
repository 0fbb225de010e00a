#!/usr/bin/env python3
# Prints the J6Pro constant tables (the 19 start-of-packet codes, the bind
# code, the data code and the chip set-up list) as C++ arrays, read from
# the Markdown text of the protocol description whose path is the only
# argument.
import os
import re
import sys

REGS_HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "protocol", "cyrf6936_regs.h")
BYTE = r"[0-9A-F]{2}"


def section(text):
    start = text.index("J6Pro protocol\n")
    end = text.index("\n# ", start)
    return text[start:end]


def reg_names():
    names = {}
    with open(REGS_HEADER, encoding="utf-8") as f:
        for m in re.finditer(r"(CYRF_[0-9A-F]{2}_\w+) = 0x([0-9A-F]{2})", f.read()):
            names[m.group(2)] = m.group(1)
    return names


def hexbytes(cell):
    return ", ".join("0x" + b.upper() for b in cell.split())


def byte_run(count):
    return r"((?:%s ){%d}%s)" % (BYTE, count - 1, BYTE)


def codes(part):
    out = []
    m = re.search(r"`bind_sop_code`\) " + byte_run(8), part)
    out.append("constexpr std::array<u8, SOP_LEN> bind_sop_code = {%s};" % hexbytes(m.group(1)))
    m = re.search(r"`data_code`, 16 bytes\) " + byte_run(16), part)
    data = m.group(1).split()
    out.append("constexpr std::array<u8, DATA_CODE_LEN> data_code = {")
    for i in range(0, len(data), 8):
        out.append("    %s," % hexbytes(" ".join(data[i:i + 8])))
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
    out = ["constexpr std::array<std::array<u8, SOP_LEN>, %d> sopcodes = {{" % len(rows)]
    for n in sorted(rows):
        out.append("    {{%s}}," % hexbytes(rows[n]))
    out.append("}};")
    return out


def setup_list(part):
    head = "Chip set-up (hex register = value):"
    para = part[part.index(head) + len(head):]
    para = para[:para.index("; data code;")]
    pairs = re.findall(r"\b(%s) ?= ?(?:`Model.tx_power` or-ed with 0x)?(%s)\b" % (BYTE, BYTE), para)
    names = reg_names()
    # the power register's values are or-ed with the model's power
    out = ["constexpr std::array<RegValue, %d> setup_regs = {{" % len(pairs)]
    for reg, val in pairs:
        out.append("    {%s, 0x%s}," % (names.get(reg, "0x" + reg), val))
    out.append("}};")
    return out


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        part = section(f.read())
    lines = []
    lines += codes(part)
    lines += sop_rows(part)
    lines += setup_list(part)
    print("\n".join(lines))


if __name__ == "__main__":
    main()
