#!/usr/bin/env python3
# Prints the chip set-up lists of the two FrSky protocols as C++ arrays,
# read from the protocol description (a Markdown file given as the argument).
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tables_common import BYTE, description_text, listed_after, section  # noqa: E402


def parse(text):
    """Items of a set-up list: (op, reg, bind value, data value)."""
    out = []
    text = re.sub(r'\s*\(after a (chip )?reset\)[:,]?\s*', ' ', text).strip().rstrip('.')
    for item in [s.strip() for s in text.split(', ')]:
        m = re.fullmatch(r'strobe 0x(%s)' % BYTE, item)
        if m:
            out.append(('SETUP_STROBE', int(m.group(1), 16), 0, 0))
            continue
        m = re.fullmatch(r'(%s) ?= ?(%s) when binding else the low byte of `fixed_id`' % (BYTE, BYTE), item)
        if m:
            out.append(('SETUP_ID', int(m.group(1), 16), int(m.group(2), 16), 0))
            continue
        m = re.fullmatch(r'(%s) ?= ?(%s)(?: when binding else (%s))?' % (BYTE, BYTE, BYTE), item)
        assert m, 'unknown item: ' + item
        bind = int(m.group(2), 16)
        data = int(m.group(3), 16) if m.group(3) else bind
        out.append(('SETUP_REG', int(m.group(1), 16), bind, data))
    return out


def emit(name, items):
    print('constexpr std::array<SetupStep, %d> %s = {{' % (len(items), name))
    for op, reg, bind, data in items:
        print('    {%s, 0x%02X, 0x%02X, 0x%02X},' % (op, reg, bind, data))
    print('}};')


def main():
    part = section(description_text(), 'FrSky one-way and two-way (CC2500)')
    one = parse(listed_after(part, '\nOne-way chip set-up'))
    two = parse(listed_after(part, '\nTwo-way chip set-up'))
    assert one and len(one) == 39 and one[-1][:3] == ('SETUP_REG', 0x0A, 0x06), 'one-way list'
    assert two and len(two) == 45 and two[-1][:2] == ('SETUP_STROBE', 0x3A), 'two-way list'
    print('/* One-way set-up after the reset, in order */')
    emit('oneway_setup', one)
    print()
    print('/* Two-way set-up after the reset: the bind value, then the data one */')
    emit('twoway_setup', two)


main()
