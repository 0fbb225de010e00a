#!/usr/bin/env python3
# The layer check: every #include "..." under src/ looks down or sideways
# through the floors below, and no two modules include each other.
"""Usage: check_layers.py [SRC_DIR]

Fails (status 1) on an include from a lower floor into a higher one and on
an include loop between modules (a .cpp and its .h are one module), naming
the file and line of each include concerned; the crossings listed in KNOWN
are let through until they are mended (a row no longer needed fails too).
SRC_DIR defaults to the src/ folder beside this script's folder.
"""

import fnmatch
import os
import re
import sys

# The floors from the ground up: a file may include files of its own floor
# and of the floors below it.
FLOORS = [
    ("platform", "the handset's driver interface and its platforms, the helpers"),
    ("config", "the configuration records, the source names, and their readers and writers"),
    ("services", "the mixer, the inputs and the transmitter's services"),
    ("protocol", "the radio protocols and their manager"),
    ("screen", "drawing and text on the LCD"),
    ("gui", "the widgets"),
    ("pages", "the pages and the logic they share"),
    ("main", "start-up and the main loop, and the programs' shells that drive the firmware from outside"),
]

# Which floor a file is on: the first row whose pattern its path (relative
# to src/) matches; '*' stops at '/', '**' does not.
PLACES = [
    ("main.*", "main"),
    # The desktop program's shell: the window, its start, the control
    # channel and the joystick drive the firmware from outside and ask the
    # main loop's questions (the close question, the power-off).
    ("target/common/emu/window/fltk.cpp", "main"),
    ("target/common/emu/window/entry.cpp", "main"),
    ("target/common/emu/outside/control.*", "main"),
    ("target/common/emu/outside/control_channel.*", "main"),
    ("target/common/emu/outside/control_pace.*", "main"),
    ("target/common/emu/outside/joystick.*", "main"),
    ("target/common/emu/outside/gamepad.*", "main"),
    ("target/common/emu/outside/stick_names.*", "main"),
    ("target/common/emu/outside/telem_inject.*", "main"),
    # The handset's controls in the window and the emulator's own settings
    # move the sticks by the stick mode and read their file as the
    # configuration files are read.
    ("target/common/emu/window/handset_moves.*", "main"),
    ("target/common/emu/window/emu_settings.*", "main"),
    ("target/common/emu/window/window_controls.h", "main"),
    ("target/common/emu/window/gimbal.cpp", "main"),
    ("target/common/emu/window/knob_slider.cpp", "main"),
    ("target/common/emu/window/switch_picture.cpp", "main"),
    ("target/common/emu/window/handset_panel.cpp", "main"),
    ("target/common/emu/window/help_overlay.cpp", "main"),
    # The headless runner drives the firmware from a script.
    ("target/headless/runner*", "main"),
    ("common.h", "platform"),
    ("target.h", "platform"),
    ("misc.*", "platform"),
    ("version.*", "platform"),
    # The radio chips' and pulse output's driver interface: declared beside
    # the protocols that drive it, implemented by the platforms.
    ("protocol/interface.h", "platform"),
    ("protocol/a7105.h", "platform"),
    ("protocol/a7105_regs.h", "platform"),
    ("protocol/cc2500.h", "platform"),
    ("protocol/cc2500_regs.h", "platform"),
    ("protocol/cyrf6936.h", "platform"),
    ("protocol/cyrf6936_regs.h", "platform"),
    ("protocol/nrf24l01.h", "platform"),
    ("protocol/nrf24l01_regs.h", "platform"),
    ("protocol/hid.h", "platform"),
    ("protocol/pwm.h", "platform"),
    ("protocol/tx_power.h", "platform"),
    # The handset's drivers that follow the transmitter settings: the radio
    # modules' default wiring and the text form of their pins kept in tx.ini,
    # and the sticks' rest by the stick mode.
    ("target/common/emu/radio/module_pins.cpp", "config"),
    ("target/zud_orov10/stick_rest.cpp", "config"),
    # The handset's drivers: the desktop's, the headless one and the
    # handset's own pixels, inputs and capabilities.
    ("target/**", "platform"),
    ("config/**", "config"),
    # The source names: the text of the model's source numbers, read and
    # written in the model files, from the records and the handset's tables.
    ("inputs.*", "config"),
    ("*.cpp", "services"),
    ("*.h", "services"),
    ("telemetry/**", "services"),
    ("protocol/**", "protocol"),
    ("screen/**", "screen"),
    ("gui/**", "gui"),
    ("pages/**", "pages"),
]

# Crossings known and not yet mended, each with why it is still there: an
# include listed here is neither an upward include nor a loop edge. The check
# fails when one of them is gone, so that its row goes too and the list only
# shrinks. (file, included file, reason), paths relative to src/. None is
# left: a lower floor that needs a higher one takes a hook the higher one
# registers.
KNOWN = []

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def pattern_regex(pattern):
    out = ""
    i = 0
    while i < len(pattern):
        if pattern.startswith("**", i):
            out += ".*"
            i += 2
        elif pattern[i] == "*":
            out += "[^/]*"
            i += 1
        else:
            out += re.escape(pattern[i])
            i += 1
    return re.compile(out + r"\Z")


FLOOR_LEVEL = {name: level for level, (name, _what) in enumerate(FLOORS)}
PLACE_PATTERNS = [(pattern_regex(pattern), floor) for pattern, floor in PLACES]


def floor_of(path):
    for regex, floor in PLACE_PATTERNS:
        if regex.match(path):
            return floor
    return None


def module_of(path):
    """A .cpp and its .h are one module; so is a private header X_private.h
    with X.cpp and X.h."""
    module = os.path.splitext(path)[0]
    if module.endswith("_private"):
        module = module[: -len("_private")]
    return module


def source_files(src):
    files = []
    for root, _dirs, names in os.walk(src):
        for name in names:
            if fnmatch.fnmatch(name, "*.cpp") or fnmatch.fnmatch(name, "*.h"):
                files.append(os.path.relpath(os.path.join(root, name), src).replace(os.sep, "/"))
    return sorted(files)


def resolve(src, including, target):
    """The included file relative to src/ (its own folder first), or None
    for a file outside src/."""
    for base in (os.path.dirname(including), ""):
        candidate = os.path.normpath(os.path.join(base, target)).replace(os.sep, "/")
        if not candidate.startswith("..") and os.path.isfile(os.path.join(src, candidate)):
            return candidate
    return None


def read_includes(src, files):
    """(file, line, included file) for every include of a file under src/."""
    includes = []
    for path in files:
        with open(os.path.join(src, path), encoding="utf-8", errors="replace") as f:
            for number, text in enumerate(f, 1):
                match = INCLUDE.match(text)
                if match:
                    target = resolve(src, path, match.group(1))
                    if target is not None:
                        includes.append((path, number, target))
    return includes


def upward_includes(includes):
    found = []
    for path, number, target in includes:
        here, there = floor_of(path), floor_of(target)
        if FLOOR_LEVEL[there] > FLOOR_LEVEL[here]:
            found.append(f"src/{path}:{number}: upward include of src/{target} "
                         f"(floor '{here}' may not include floor '{there}')")
    return found


def module_loops(includes):
    """One message per loop between modules (each strongly connected set
    of more than one module), with the includes that close it."""
    edges = {}
    for path, number, target in includes:
        a, b = module_of(path), module_of(target)
        if a != b:
            edges.setdefault(a, {}).setdefault(b, []).append((path, number, target))
    # Tarjan's strongly connected components, iteratively
    index, low, on_stack, stack, sets = {}, {}, set(), [], []
    counter = [0]
    for start in sorted(edges):
        if start in index:
            continue
        work = [(start, iter(sorted(edges.get(start, {}))))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = counter[0]
                    counter[0] += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges.get(child, {})))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                members = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    members.append(member)
                    if member == node:
                        break
                if len(members) > 1:
                    sets.append(sorted(members))
    found = []
    for members in sorted(sets):
        cycle = shortest_cycle(edges, set(members))
        lines = [f"include loop between modules {' -> '.join('src/' + m for m in cycle + cycle[:1])}:"]
        for a, b in zip(cycle, cycle[1:] + cycle[:1]):
            for path, number, target in edges[a][b]:
                lines.append(f"  src/{path}:{number}: includes src/{target}")
        if len(members) > len(cycle):
            lines.append(f"  (one loop of {len(members)} modules that include each other: "
                         f"{', '.join('src/' + m for m in members)})")
        found.append("\n".join(lines))
    return found


def shortest_cycle(edges, inside):
    """The shortest loop through the first module of a set of modules that
    include each other, as the list of its modules."""
    start = min(inside)
    before = {start: None}
    queue = [start]
    while queue:
        node = queue.pop(0)
        for child in sorted(edges.get(node, {})):
            if child == start:
                cycle = [node]
                while before[cycle[-1]] is not None:
                    cycle.append(before[cycle[-1]])
                return cycle[::-1]
            if child in inside and child not in before:
                before[child] = node
                queue.append(child)
    return [start]


def main(argv):
    src = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    src = os.path.normpath(src)
    if not os.path.isdir(src):
        print(f"check_layers: no source folder at {src}", file=sys.stderr)
        return 2
    files = source_files(src)
    unplaced = [f for f in files if floor_of(f) is None]
    for path in unplaced:
        print(f"src/{path}: on no floor (add a row to PLACES in check_layers.py)")
    includes = read_includes(src, files)
    known = {(path, target) for path, target, _reason in KNOWN}
    seen = {(path, target) for path, _number, target in includes}
    stale = [f"src/{path}: no longer includes src/{target}: remove its row from KNOWN in check_layers.py"
             for path, target, _reason in KNOWN if (path, target) not in seen]
    includes = [i for i in includes if (i[0], i[2]) not in known]
    problems = upward_includes(includes) + module_loops(includes) + stale
    for problem in problems:
        print(problem)
    if problems or unplaced:
        print(f"check_layers: {len(problems) + len(unplaced)} problem(s)")
        return 1
    print(f"check_layers: {len(files)} files, {len(includes)} includes checked, no upward include, "
          f"no include loop ({len(KNOWN)} known crossings listed in KNOWN)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
