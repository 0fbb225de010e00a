#!/usr/bin/env python3
# Prints the DSM2/DSMX constant tables (PN codes, the bind data-code tail,
# channel maps and chip set-up lists) as C++ arrays, read from the Markdown
# text of the protocol description whose path is the only argument.
import re
import sys


def section(text):
    start = text.index("DSM2/DSMX protocol\n")
    end = text.index("\n# ", start)
    return text[start:end]


def hexbytes(cell):
    return ["0x" + b.upper() for b in cell.split()]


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
    return ["constexpr std::array<u8, PN_LEN> pn_bind = {" + ", ".join(b) + "};"]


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


def reg_list(part, name, marker):
    para = part[part.index(marker):]
    para = para[:para.index("\n")]
    pairs = re.findall(r"\b([0-9A-F]{2})=([0-9A-F]{2})\b", para)
    out = ["constexpr std::array<RegValue, %d> %s = {{" % (len(pairs), name)]
    for reg, val in pairs:
        out.append("    {0x%s, 0x%s}," % (reg, val))
    out.append("}};")
    return out


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        part = section(f.read())
    lines = []
    lines += pn_table(part)
    lines += pn_bind(part)
    lines += ch_maps(part)
    lines += reg_list(part, "config_regs", "Chip set-up (`cyrf_config`)")
    lines += reg_list(part, "configdata_regs", "Data-mode set-up (`cyrf_configdata`)")
    print("\n".join(lines))


if __name__ == "__main__":
    main()
