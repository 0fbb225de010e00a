#!/usr/bin/env python3
# Prints the chip set-up lists of the two FrSky protocols as C++ arrays,
# read from the protocol description (a Markdown file given as the argument).
import re
import sys


def parse(text):
    """Items of a set-up list: (op, reg, bind value, data value)."""
    out = []
    text = re.sub(r'\s*\(after a (chip )?reset\)[:,]?\s*', ' ', text).strip().rstrip('.')
    for item in [s.strip() for s in text.split(', ')]:
        m = re.fullmatch(r'strobe 0x([0-9A-F]{2})', item)
        if m:
            out.append(('SETUP_STROBE', int(m.group(1), 16), 0, 0))
            continue
        m = re.fullmatch(r'([0-9A-F]{2}) ?= ?([0-9A-F]{2}) when binding else the low byte of `fixed_id`', item)
        if m:
            out.append(('SETUP_ID', int(m.group(1), 16), int(m.group(2), 16), 0))
            continue
        m = re.fullmatch(r'([0-9A-F]{2}) ?= ?([0-9A-F]{2})(?: when binding else ([0-9A-F]{2}))?', item)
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
    if len(sys.argv) != 2:
        sys.exit('usage: tables_frsky.py <protocol description.md>')
    one = two = None
    for line in open(sys.argv[1], encoding='utf-8').read().splitlines():
        if one is None and line.startswith('One-way chip set-up'):
            one = parse(line.split(':', 1)[1])
        if two is None and line.startswith('Two-way chip set-up'):
            two = parse(line.split(':', 1)[1])
    assert one and len(one) == 39 and one[-1][:3] == ('SETUP_REG', 0x0A, 0x06), 'one-way list'
    assert two and len(two) == 45 and two[-1][:2] == ('SETUP_STROBE', 0x3A), 'two-way list'
    print('/* One-way set-up after the reset, in order */')
    emit('oneway_setup', one)
    print()
    print('/* Two-way set-up after the reset: the bind value, then the data one */')
    emit('twoway_setup', two)


main()
