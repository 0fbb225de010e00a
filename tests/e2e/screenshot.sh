#!/bin/sh
# Writes a PNG picture of the emulator window (for the README): the program runs
# under a private Xvfb in a scratch copy of the filesystem tree, then is switched off.
# usage: tests/e2e/screenshot.sh OUTPUT.png [PROGRAM]   (PROGRAM: build/emu_zud_orov10)
set -eu

[ $# -ge 1 ] || { echo "usage: $0 OUTPUT.png [PROGRAM]" >&2; exit 2; }
root=$(cd "$(dirname "$0")/../.." && pwd)
case $1 in /*) out=$1 ;; *) out=$(pwd)/$1 ;; esac
program=$(readlink -f "${2:-$root/build/emu_zud_orov10}")
[ -x "$program" ] || { echo "$0: no program at $program" >&2; exit 1; }

scratch=$(mktemp -d)
xvfb= emu=
cleanup() {
    [ -n "$emu" ] && kill "$emu" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# A private server: never whatever display the caller has.
unset DISPLAY XAUTHORITY
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb=$!
tries=0
until [ -s "$scratch/display" ]; do
    tries=$((tries + 1))
    [ $tries -le 100 ] || { echo "$0: Xvfb did not start" >&2; cat "$scratch/xvfb.log" >&2; exit 1; }
    sleep 0.1
done
DISPLAY=:$(head -n 1 "$scratch/display")
export DISPLAY
xset r off

mkdir -p "$scratch/run/filesystem"
cp -R "$root/filesystem/zere10" "$scratch/run/filesystem/zere10"
(cd "$scratch/run" && exec "$program" >"$scratch/program.out" 2>&1) &
emu=$!

window=$(timeout 5 xdotool search --sync --onlyvisible --pid "$emu" | head -n 1)
[ -n "$window" ] || { echo "$0: the program showed no window" >&2; exit 1; }
timeout 5 xdotool windowfocus --sync "$window"
# Return leaves the splash for the main page (the bundled model starts bound);
# q raises the throttle a little.
sleep 1
xdotool key Return
sleep 0.3
xdotool key q q q
sleep 0.8
import -window "$window" "png:$out"

xdotool key apostrophe
tries=0
while kill -0 "$emu" 2>/dev/null; do
    tries=$((tries + 1))
    [ $tries -le 50 ] || { echo "$0: the program did not switch off" >&2; exit 1; }
    sleep 0.1
done
wait "$emu" || { echo "$0: the program ended with status $?" >&2; exit 1; }
emu=
echo "$out"
