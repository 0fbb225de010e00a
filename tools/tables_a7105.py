#!/usr/bin/env python3
# Prints the constant tables of the two A7105 protocols as C++ arrays, read
# from the protocol description (a Markdown file given as the argument).
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tables_common import description_text, line_after, listed_after, reg_pairs, section  # noqa: E402


def hex_pairs(text, separator=r" ?= ?"):
    return [(int(a, 16), int(b, 16)) for a, b in reg_pairs(text, separator)]


def hop_rows(text):
    """The first 16 rows "| n | sixteen channels |" of the text, by row number."""
    rows = {}
    for line in text.splitlines():
        m = re.match(r'^\| (\d+) \| ((?:\d+, ){15}\d+) \|$', line)
        if m and len(rows) < 16:
            rows[int(m.group(1))] = [int(v) for v in m.group(2).split(', ')]
    return rows


def main():
    part = section(description_text(), 'Flysky and Hubsan (A7105)')
    # the register table lists "address value" pairs; the hop table follows it
    regs = hex_pairs(listed_after(part, 'Flysky register table'), ' ')
    rows = hop_rows(part[part.index('Flysky register table'):])
    hub_regs = hex_pairs(line_after(part, 'Hubsan: load id').split('and write', 1)[1])
    allowed = [int(v) for v in re.findall(r'\d+', listed_after(part, 'allowed radio channels').split('.')[0])]
    assert regs and len(regs) == 0x33 and [a for a, _ in regs] == list(range(0x33)), 'register table'
    assert sorted(rows) == list(range(16)), 'hop table'
    assert hub_regs and len(hub_regs) == 11, 'second register list'
    assert allowed and len(allowed) == 12, 'allowed channels'

    print('/* Registers 0x00..0x32 in order; SKIP_REG entries are not written */')
    print('constexpr std::array<u8, 0x33> A7105_regs = {')
    for k in range(0, len(regs), 8):
        print('    ' + ' '.join('0x%02X,' % v for _, v in regs[k:k + 8]))
    print('};')
    print()
    print('/* Hop rows of 16 radio channels, one row chosen by the id */')
    print('constexpr std::array<std::array<u8, 16>, 16> tx_channels = {{')
    for r in range(16):
        print('    {{' + ', '.join('%d' % v for v in rows[r]) + '}},')
    print('}};')
    print()
    print('constexpr std::array<A7105Reg, %d> hubsan_regs = {{' % len(hub_regs))
    for a, v in hub_regs:
        print('    {0x%02X, 0x%02X},' % (a, v))
    print('}};')
    print()
    print('constexpr std::array<u8, %d> allowed_ch = {' % len(allowed))
    print('    ' + ', '.join('%d' % v for v in allowed) + ',')
    print('};')


main()
