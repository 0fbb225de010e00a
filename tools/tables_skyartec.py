#!/usr/bin/env python3
# Prints the Skyartec chip set-up list (register writes, then the strobes)
# as C++ arrays, read from the protocol description (a Markdown file given
# as the argument).
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tables_common import description_text, listed_after, reg_pairs, section, u8_array  # noqa: E402


def main():
    part = section(description_text(), 'Skyartec protocol')
    writes_text, strobes_text = listed_after(part, '\nChip set-up').split('; then the strobes ')
    writes = [(int(a, 16), int(v, 16)) for a, v in reg_pairs(writes_text, '=')]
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
    print(u8_array('chip_setup_strobes', len(strobes), ['0x%02X' % s for s, _ in strobes]))


main()
