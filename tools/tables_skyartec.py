#!/usr/bin/env python3
# Prints the Skyartec chip set-up list (register writes, then the strobes)
# as C++ arrays, read from the protocol description (a Markdown file given
# as the argument).
import re
import sys


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: tables_skyartec.py <protocol description.md>')
    text = open(sys.argv[1], encoding='utf-8').read()
    start = text.index('# Part 4.10')
    line = next(l for l in text[start:].splitlines() if l.startswith('Chip set-up'))
    writes_text, strobes_text = line.split(': ', 1)[1].split('; then the strobes ')
    writes = []
    for item in writes_text.rstrip(';').split(', '):
        m = re.fullmatch(r'([0-9A-F]{2})=([0-9A-F]{2})', item.strip())
        assert m, 'unknown item: ' + item
        writes.append((int(m.group(1), 16), int(m.group(2), 16)))
    strobes = [(int(v, 16), name) for v, name in re.findall(r'0x([0-9A-F]{2}) \(([^)]*)\)', strobes_text)]
    assert len(writes) == 43 and writes[0] == (0x16, 0x07) and writes[-1] == (0x05, 0x18), 'register list'
    assert [s for s, _ in strobes] == [0x3B, 0x3A, 0x32, 0x36], 'strobes'
    print('/* Register writes after the reset, in order */')
    print('constexpr std::array<RegValue, %d> chip_setup_writes = {{' % len(writes))
    for i in range(0, len(writes), 6):
        print('    ' + ' '.join('{0x%02X, 0x%02X},' % w for w in writes[i:i + 6]))
    print('}};')
    print()
    print('/* Then the strobes: %s */' % ', '.join(name for _, name in strobes))
    print('constexpr std::array<u8, %d> chip_setup_strobes = {%s};'
          % (len(strobes), ', '.join('0x%02X' % s for s, _ in strobes)))


main()
