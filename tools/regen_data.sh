#!/bin/sh
# Makes the bundled fonts and images from their sources: the fonts from
# the misc-fixed PCF fonts of xfonts-base (through pcf2bdf), the images and
# the built-in USB picture from the ASCII art under tools/art.
#
# Usage: regen_data.sh --write|--check images|fonts|all TOOLDIR
#   --write replaces the committed files, --check compares with them.
#   The font part needs the packages xfonts-base and pcf2bdf; without them
#   --check fonts exits 77 (skipped).
set -eu

mode=$1 what=$2 tooldir=$3
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
fs=$root/filesystem/zere10
misc=/usr/share/fonts/X11/misc
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# emit SOURCE-PRODUCT GENERATED: installs or compares one file
emit() {
    if [ "$mode" = --write ]; then
        mkdir -p "$(dirname "$1")"
        cp "$2" "$1"
    elif ! cmp -s "$1" "$2"; then
        echo "differs from what its source makes: ${1#"$root"/}"
        failed=1
    fi
}

images() {
    for art in "$here"/art/media/*.txt "$here"/art/modelico/*.txt; do
        dir=$(basename "$(dirname "$art")")
        name=$(basename "$art" .txt)
        "$tooldir/mkbmp" "$art" "$work/$name.bmp"
        emit "$fs/$dir/$name.bmp" "$work/$name.bmp"
    done
    "$tooldir/mkrle" "$here/art/usb_logo.txt" usb_logo "$work/usb_logo.cpp"
    emit "$root/src/screen/128x64x1/usb_logo.cpp" "$work/usb_logo.cpp"
}

fonts() {
    if ! command -v pcf2bdf >/dev/null || [ ! -e "$misc/5x8.pcf.gz" ]; then
        echo "fonts not checked: install xfonts-base and pcf2bdf"
        exit 77
    fi
    # source, file name, columns of the space
    for font in 4x6:f4x6:2 5x7:f5x7:2 5x8:f5x8:2 6x9:f6x9:2 6x12:f6x12:3; do
        src=${font%%:*} rest=${font#*:}
        name=${rest%%:*} space=${rest#*:}
        pcf2bdf -o "$work/$src.bdf" "$misc/$src.pcf.gz"
        "$tooldir/mkfont" --space "$space" "$work/$src.bdf" "$work/$name.fon"
        emit "$fs/media/$name.fon" "$work/$name.fon"
    done
}

case $what in
    images) images ;;
    fonts) fonts ;;
    all) images; fonts ;;
    *) echo "unknown part: $what"; exit 2 ;;
esac
exit $failed
