#!/usr/bin/env python3
# Prints the NRF24L01 protocols' constant tables (the V202 hop rows and the
# BK2421 bank-1 register values) as C++ arrays, read from the protocol
# description whose Markdown path is the first argument.
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tables_common import description_text, hexbytes, listed_after, section, u8_array  # noqa: E402


def main():
    part = section(description_text(), "V202, SLT and HiSky (NRF24L01 / BK2421)")
    rows = listed_after(part, "Hop rows (`freq_hopping`").rstrip(".")
    hops = [list(map(int, r.split(", "))) for r in re.findall(r"row \d: ([\d, ]+?)(?:;|$)", rows)]
    assert len(hops) == 4 and all(len(r) == 16 for r in hops)
    print("constexpr std::array<std::array<u8, 16>, 4> freq_hopping = {{")
    for r in hops:
        print("    {{" + ", ".join(str(v) for v in r) + "}},")
    print("}};")

    bank = listed_after(part, "BK2421 bank-1 set-up")
    first = re.search(r"registers 0\.\.5 get the 4-byte values (.*?); registers 6", bank).group(1)
    regs = [hexbytes(v) for v in first.split(", ")]
    regs += [["0x00"] * 4 for _ in range(6, 12)]
    regs.append(hexbytes(re.search(r"register 12 = ([0-9A-F ]+);", bank).group(1)))
    regs.append(hexbytes(re.search(r"13 = ([0-9A-F ]+);", bank).group(1)))
    regs.append(hexbytes(re.search(r"14 = the 11 bytes ([0-9A-F ]+);", bank).group(1)))
    assert len(regs) == 15 and len(regs[14]) == 11
    print("constexpr std::array<u8, %d> bank1_values = {" % sum(len(r) for r in regs))
    for i, r in enumerate(regs):
        print("    " + ", ".join(r) + ",  /* register %d */" % i)
    print("};")
    tail = re.findall(r"register 4 = ([0-9A-F ]+?)(?: followed|\.$)", bank)
    assert len(tail) == 2
    for name, r in zip(("bank1_reg4_on", "bank1_reg4_off"), tail):
        print(u8_array(name, 4, hexbytes(r)))


if __name__ == "__main__":
    main()
