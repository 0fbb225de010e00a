#!/bin/sh
# The installed program, two ways: the Debian package (made by cpack,
# unpacked without root, its runner run on a copy of its filesystem, and
# checked by lintian, whose warnings are printed) and the tree of cmake
# --install (its files, nothing in it naming the source or build folder,
# the desktop entry and manual pages well-formed, and the installed velmora
# started under Xvfb on a working copy it seeds). Both programs' --version
# equals the built runner's, which is the About page's text.
# Usage: package.sh SOURCE_DIR BUILD_DIR
set -eu
source_dir="$(cd "$1" && pwd)"
build_dir="$(cd "$2" && pwd)"
tmp="$(mktemp -d)"
xvfb=""
velmora=""
cleanup() {
    [ -z "$velmora" ] || kill -KILL "$velmora" 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
step() {
    echo "-- $*"
}

expected="$("$build_dir/velmora-run" --version)"
echo "$expected" | grep -Eq '^zud_orov10-v[0-9]+\.[0-9]+\.[0-9]+-([0-9a-f]+|unknown)$' ||
    fail "the built runner's version text is '$expected'"

# version_is PROGRAM: PROGRAM --version, without a display, is the text.
version_is() {
    out="$(env -u DISPLAY "$1" --version </dev/null)" || fail "$1 --version ended with status $?"
    [ "$out" = "$expected" ] || fail "$1 --version printed '$out', not '$expected'"
}

# no_diagnostic FILE WHAT: no line of FILE is a diagnostic of the firmware.
no_diagnostic() {
    if grep -E "Couldn't|Could not|Unknown|Failed|ERROR|Error|Invalid" "$1" >&2; then
        fail "$2 printed a diagnostic (above)"
    fi
}

step "the Debian package"
cpack --config "$build_dir/CPackConfig.cmake" -B "$tmp/package" >"$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log" >&2; fail "cpack failed"; }
deb="$(ls "$tmp"/package/velmora_*.deb)"
[ "$(echo "$deb" | wc -l)" -eq 1 ] || fail "not one package: $deb"
echo "$(basename "$deb")"
dpkg-deb -f "$deb" Depends | tee "$tmp/depends"
for lib in libfltk1.3 libpng16-16 libc6; do
    grep -q "$lib" "$tmp/depends" || fail "the package does not depend on $lib"
done
dpkg-deb -x "$deb" "$tmp/unpacked"
version_is "$tmp/unpacked/usr/bin/velmora-run"
version_is "$tmp/unpacked/usr/bin/emu_zud_orov10"
cp -r "$tmp/unpacked/usr/share/velmora/filesystem/zere10" "$tmp/root"
printf 'wait 4000\nkey ENT\nsnapshot menu.png\nquit\n' >"$tmp/script"
status=0
(cd "$tmp" && "$tmp/unpacked/usr/bin/velmora-run" --root root --script script >run.out 2>run.err </dev/null) ||
    status=$?
[ "$status" -eq 0 ] || { cat "$tmp/run.err" >&2; fail "the unpacked runner ended with status $status"; }
[ "$(head -c 4 "$tmp/menu.png" | tail -c 3)" = PNG ] || fail "the unpacked runner wrote no snapshot"
[ ! -s "$tmp/run.err" ] || { cat "$tmp/run.err" >&2; fail "the unpacked runner gave messages"; }
echo "the unpacked velmora-run ran a script and wrote a snapshot"

lintian --tag-display-limit 0 "$deb" >"$tmp/lintian.log" 2>&1 || true
grep -v '^running with root privileges' "$tmp/lintian.log" || true
! grep -q '^E: ' "$tmp/lintian.log" || fail "lintian found errors"

step "cmake --install"
prefix="$tmp/prefix"
cmake --install "$build_dir" --prefix "$prefix" >"$tmp/install.log" 2>&1 ||
    { cat "$tmp/install.log" >&2; fail "cmake --install failed"; }
for file in bin/emu_zud_orov10 bin/velmora bin/velmora-run \
    share/velmora/working-copy.sh share/velmora/filesystem/zere10/tx.ini \
    share/velmora/filesystem/zere10/models/model1.ini share/velmora/filesystem/zere10/media/splash.bmp \
    share/applications/velmora.desktop \
    share/icons/hicolor/48x48/apps/velmora.png share/icons/hicolor/96x96/apps/velmora.png \
    share/man/man1/velmora.1.gz share/man/man1/emu_zud_orov10.1.gz share/man/man1/velmora-run.1.gz \
    share/doc/velmora/copyright share/doc/velmora/changelog.Debian.gz; do
    [ -e "$prefix/$file" ] || fail "the installed tree lacks $file"
done
[ "$(cd "$source_dir/filesystem/zere10" && find . -type f | sort | xargs md5sum)" = \
    "$(cd "$prefix/share/velmora/filesystem/zere10" && find . -type f | sort | xargs md5sum)" ] ||
    fail "the installed filesystem is not the bundled one"
for dir in "$source_dir" "$build_dir"; do
    if grep -rlF "$dir" "$prefix" >&2; then
        fail "the installed files above name $dir"
    fi
done
for program in emu_zud_orov10 velmora-run; do
    if readelf -d "$prefix/bin/$program" | grep -E 'RPATH|RUNPATH' >&2; then
        fail "$program carries a run path"
    fi
done
desktop-file-validate "$prefix/share/applications/velmora.desktop" || fail "the desktop entry is not valid"
for page in velmora emu_zud_orov10 velmora-run; do
    MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1.gz" >"$tmp/man.out" 2>"$tmp/man.err" </dev/null ||
        fail "man cannot show $page(1)"
    [ ! -s "$tmp/man.err" ] || { cat "$tmp/man.err" >&2; fail "man warns about $page(1)"; }
    grep -q "^NAME" "$tmp/man.out" || fail "$page(1) shows no NAME section"
done
version_is "$prefix/bin/velmora-run"
version_is "$prefix/bin/emu_zud_orov10"
version_is "$prefix/bin/velmora"
echo "the installed tree holds its files, names neither folder, and its pages and entry are well-formed"

step "the installed velmora under Xvfb"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$tmp/display" ] && break
    sleep 0.1
done
[ -s "$tmp/display" ] || fail "Xvfb reported no display"
display=":$(cat "$tmp/display")"
mkdir -p "$tmp/home" "$tmp/start"
# SDL's dummy sound device: a machine without sound would say so, once, on
# standard error, which is right there but is no diagnostic of the start.
(cd "$tmp/start" && exec env DISPLAY="$display" HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" SDL_AUDIODRIVER=dummy \
    "$prefix/bin/velmora" >"$tmp/velmora.out" 2>"$tmp/velmora.err" </dev/null) &
velmora=$!
copy="$tmp/data/velmora/filesystem/zere10"
for _ in $(seq 100); do
    grep -q '^Brightness: ' "$tmp/velmora.out" 2>/dev/null && break
    kill -0 "$velmora" 2>/dev/null || break
    sleep 0.1
done
sleep 1
kill -0 "$velmora" 2>/dev/null || { cat "$tmp/velmora.err" >&2; fail "velmora ended by itself"; }
kill -TERM "$velmora"
status=0
wait "$velmora" || status=$?
velmora=""
[ "$status" -eq 0 ] || { cat "$tmp/velmora.err" >&2; fail "velmora ended with status $status at SIGTERM"; }
grep -qx "Working copy: $copy" "$tmp/velmora.out" || fail "velmora named no working copy under XDG_DATA_HOME"
grep -q '^Brightness: ' "$tmp/velmora.out" || fail "the firmware did not start"
cmp -s "$source_dir/filesystem/zere10/models/model1.ini" "$copy/models/model1.ini" || fail "the copy was not seeded"
no_diagnostic "$tmp/velmora.out" velmora
[ ! -s "$tmp/velmora.err" ] || { cat "$tmp/velmora.err" >&2; fail "velmora wrote on standard error"; }
[ ! -e "$tmp/start/filesystem" ] || fail "velmora made a filesystem in the start folder"
echo "velmora seeded $copy and started with no diagnostic"
echo "package and install tree: ok"
