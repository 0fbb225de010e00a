#!/usr/bin/env python3
# Prints the constant tables of the two A7105 protocols as C++ arrays, read
# from the protocol description (a Markdown file given as the argument).
import re
import sys


def hex_pairs(text):
    return [(int(a, 16), int(b, 16)) for a, b in re.findall(r'\b([0-9A-F]{2})[ =]([0-9A-F]{2})\b', text)]


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: tables_a7105.py <protocol description.md>')
    lines = open(sys.argv[1], encoding='utf-8').read().splitlines()
    regs = None
    rows = {}
    hub_regs = None
    allowed = None
    for i, line in enumerate(lines):
        if regs is None and line.startswith('Flysky register table'):
            regs = hex_pairs(line.split(':', 1)[1])
        m = re.match(r'^\| (\d+) \| ((?:\d+, ){15}\d+) \|$', line)
        if m and regs is not None and len(rows) < 16:
            rows[int(m.group(1))] = [int(v) for v in m.group(2).split(', ')]
        if hub_regs is None and line.startswith('1. Flysky: load id') and 'Hubsan' in line:
            hub_regs = hex_pairs(line.split('and write', 2)[2])
        if allowed is None and 'allowed radio channels' in line:
            allowed = [int(v) for v in re.findall(r'\d+', line.split(':', 2)[2].split('.')[0])]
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
