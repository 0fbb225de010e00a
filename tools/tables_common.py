# Helpers shared by the tables_*.py scripts: reading the protocol description,
# finding its sections and lists, and printing the C++ arrays made from them.
import os
import re
import sys

BYTE = r"[0-9A-F]{2}"
REGS_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "protocol")
# a write to the power register: its constant part is listed, the model's power is or-ed in
POWER_OR = r"(?:`Model.tx_power` or-ed with 0x)?"


def description_text():
    """The text of the protocol description whose path is the only argument."""
    if len(sys.argv) != 2:
        sys.exit("usage: %s <protocol description.md>" % os.path.basename(sys.argv[0]))
    with open(sys.argv[1], encoding="utf-8") as f:
        return f.read()


def section(text, title):
    """The section whose top-level heading ends with the title, up to the next one."""
    m = re.search(r"^# .*%s\n" % re.escape(title), text, re.M)
    assert m, "no section " + title
    end = text.find("\n# ", m.end())
    return text[m.start():end if end >= 0 else len(text)]


def line_after(text, marker):
    """The rest of the line that holds the first marker, after the marker."""
    start = text.index(marker) + len(marker)
    end = text.find("\n", start)
    return text[start:end if end >= 0 else len(text)]


def listed_after(text, marker):
    """The list on the line of the marker: all after the first colon that follows it."""
    return line_after(text, marker).split(":", 1)[1]


def byte_run(count):
    """A regex group matching count hex bytes separated by single spaces."""
    return r"((?:%s ){%d}%s)" % (BYTE, count - 1, BYTE)


def hexbytes(cell):
    """The C++ literals of the hex bytes of a space-separated cell."""
    return ["0x" + b.upper() for b in cell.split()]


def reg_pairs(text, separator=r" ?= ?"):
    """The (register, value) pairs of a list written "XX=YY", as hex strings."""
    return re.findall(r"\b(%s)%s%s(%s)\b" % (BYTE, separator, POWER_OR, BYTE), text)


def reg_names(header, prefix):
    """Hex address -> enumerator name, from a src/protocol/*_regs.h header."""
    with open(os.path.join(REGS_DIR, header), encoding="utf-8") as f:
        found = re.findall(r"\b(%s_%s_\w+) = 0x(%s)" % (prefix, BYTE, BYTE), f.read())
    return {addr: name for name, addr in found}


def u8_array(name, size, values):
    """A one-line byte array; size is a number or a constant's name."""
    return "constexpr std::array<u8, %s> %s = {%s};" % (size, name, ", ".join(values))


def reg_value_array(name, pairs, names=None):
    """The lines of a RegValue array, registers by name where names has them."""
    names = names or {}
    out = ["constexpr std::array<RegValue, %d> %s = {{" % (len(pairs), name)]
    for reg, val in pairs:
        out.append("    {%s, 0x%s}," % (names.get(reg, "0x" + reg), val))
    out.append("}};")
    return out


def print_tables(part, *makers):
    """Prints the lines each maker returns for the section, in order."""
    lines = []
    for make in makers:
        lines += make(part)
    print("\n".join(lines))
