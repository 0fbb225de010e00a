#!/usr/bin/env python3
# Prints the NRF24L01 protocols' constant tables (the V202 hop rows and the
# BK2421 bank-1 register values) as C++ arrays, read from the protocol
# description whose Markdown path is the first argument.
import re
import sys


def main(path):
    text = open(path, encoding="utf-8").read()
    rows = re.search(r"Hop rows \(`freq_hopping`, 4 × 16\): (.*?)\.\n", text).group(1)
    hops = [list(map(int, r.split(", "))) for r in re.findall(r"row \d: ([\d, ]+?)(?:;|$)", rows)]
    assert len(hops) == 4 and all(len(r) == 16 for r in hops)
    print("constexpr std::array<std::array<u8, 16>, 4> freq_hopping = {{")
    for r in hops:
        print("    {{" + ", ".join(str(v) for v in r) + "}},")
    print("}};")

    bank = re.search(r"BK2421 bank-1 set-up \(identical in the three protocols\): (.*?)\n", text).group(1)
    first = re.search(r"registers 0\.\.5 get the 4-byte values (.*?); registers 6", bank).group(1)
    regs = [v.split() for v in first.split(", ")]
    regs += [["00"] * 4 for _ in range(6, 12)]
    regs.append(re.search(r"register 12 = ([0-9A-F ]+);", bank).group(1).split())
    regs.append(re.search(r"13 = ([0-9A-F ]+);", bank).group(1).split())
    regs.append(re.search(r"14 = the 11 bytes ([0-9A-F ]+);", bank).group(1).split())
    assert len(regs) == 15 and len(regs[14]) == 11
    print("constexpr std::array<u8, %d> bank1_values = {" % sum(len(r) for r in regs))
    for i, r in enumerate(regs):
        print("    " + ", ".join("0x" + v for v in r) + ",  /* register %d */" % i)
    print("};")
    tail = re.findall(r"register 4 = ([0-9A-F ]+?)(?: followed|\.$)", bank)
    assert len(tail) == 2
    for name, r in zip(("bank1_reg4_on", "bank1_reg4_off"), tail):
        print("constexpr std::array<u8, 4> %s = {%s};" % (name, ", ".join("0x" + v for v in r.split())))


if __name__ == "__main__":
    main(sys.argv[1])
