#!/usr/bin/env python3
# Prints the WK2801/WK2601/WK2401 constant tables (the start-of-packet
# code, the three bind prefixes and the chip set-up list around the code)
# as C++ arrays, read from the Markdown text of the protocol description
# whose path is the only argument.
import os
import re
import sys

REGS_HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "protocol", "cyrf6936_regs.h")


def section(text):
    start = text.index("WK2801, WK2601 and WK2401\n")
    end = text.index("\n# ", start)
    return text[start:end]


def reg_names():
    names = {}
    with open(REGS_HEADER, encoding="utf-8") as f:
        for m in re.finditer(r"(CYRF_[0-9A-F]{2}_\w+) = 0x([0-9A-F]{2})", f.read()):
            names[m.group(2)] = m.group(1)
    return names


def hexbytes(cell):
    return ["0x" + b.upper() for b in cell.split()]


def sop_code(part):
    m = re.search(r"SOP code ((?:[0-9A-F]{2} ){7}[0-9A-F]{2});", part)
    return ["constexpr std::array<u8, 8> sop_code = {" + ", ".join(hexbytes(m.group(1))) + "};"]


def bind_prefixes(part):
    out = []
    for name in ("init_2801", "init_2601", "init_2401"):
        m = re.search(r"`%s` ((?:[0-9A-F]{2} ){4}[0-9A-F]{2})" % name, part)
        out.append("constexpr std::array<u8, BIND_PREFIX_LEN> %s = {%s};" % (name, ", ".join(hexbytes(m.group(1)))))
    return out


def reg_list(name, text, names):
    pairs = re.findall(r"\b([0-9A-F]{2}) ?= ?(?:`Model.tx_power` or-ed with 0x)?([0-9A-F]{2})\b", text)
    out = ["constexpr std::array<RegValue, %d> %s = {{" % (len(pairs), name)]
    for reg, val in pairs:
        out.append("    {%s, 0x%s}," % (names.get(reg, "0x" + reg), val))
    out.append("}};")
    return out


def setup_lists(part):
    para = part[part.index("Chip set-up (hex register = value):"):]
    para = para[len("Chip set-up (hex register = value):"):para.index("\n")]
    before, after = para.split("SOP code above")
    names = reg_names()
    # the first write, the power register, is or-ed with the model's power
    return reg_list("setup_before_sop", before, names) + reg_list("setup_after_sop", after, names)


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        part = section(f.read())
    lines = []
    lines += sop_code(part)
    lines += bind_prefixes(part)
    lines += setup_lists(part)
    print("\n".join(lines))


if __name__ == "__main__":
    main()
