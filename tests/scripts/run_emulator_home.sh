#!/bin/sh
# The run command without HOME: the working copy goes to the account's home
# from the password database, or the command says what is missing. Runs the
# command on stand-ins of the build, the program and the password database.
set -eu
command="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
repo="$tmp/repo"
mkdir -p "$repo/scripts" "$repo/build" "$repo/filesystem/zere10/models" "$tmp/bin" "$tmp/home"
cp "$command" "$repo/scripts/run-emulator"
cp "$(dirname "$command")/working-copy.sh" "$repo/scripts/working-copy.sh"
echo 'velmora_install_deps() { :; }' >"$repo/scripts/deps.sh"
echo 'name=Heli' >"$repo/filesystem/zere10/models/model1.ini"
printf '#!/bin/sh\nexit 0\n' >"$tmp/bin/cmake"
printf '#!/bin/sh\necho "program $*"\n' >"$repo/build/emu_zud_orov10"
chmod +x "$tmp/bin/cmake" "$repo/build/emu_zud_orov10"
fail() {
    echo "FAIL: $*" >&2
    echo "--- output:" >&2
    cat "$tmp/out" >&2
    exit 1
}

# The password database as a stand-in: entry ($1) for this account, or none.
passwd_entry() {
    cat >"$tmp/bin/getent" <<END
#!/bin/sh
[ "\$1" = passwd ] && { [ "\$2" = "$(id -u)" ] || [ "\$2" = "$(id -un 2>/dev/null)" ]; } || exit 2
[ -n "$1" ] || exit 2
echo "$1"
END
    chmod +x "$tmp/bin/getent"
}

run() {
    status=0
    env -u HOME -u XDG_DATA_HOME PATH="$tmp/bin:$PATH" "$@" bash "$repo/scripts/run-emulator" --joystick js0 \
        >"$tmp/out" 2>&1 </dev/null || status=$?
}

# HOME unset: the home of the password database
passwd_entry "tester:x:$(id -u):$(id -g)::$tmp/home:/bin/sh"
run
copy="$tmp/home/.local/share/velmora/filesystem/zere10"
[ "$status" -eq 0 ] || fail "ended with status $status"
grep -qx "Working copy: $copy" "$tmp/out" || fail "no working copy under the database's home"
grep -qx "program --root $copy --joystick js0" "$tmp/out" || fail "the program did not start on the copy"
[ -f "$copy/models/model1.ini" ] || fail "the bundled files were not copied"

# HOME set: HOME, whatever the database says; XDG_DATA_HOME before both
run HOME="$tmp/other"
grep -qx "Working copy: $tmp/other/.local/share/velmora/filesystem/zere10" "$tmp/out" || fail "HOME was not used"
run XDG_DATA_HOME="$tmp/data"
grep -qx "Working copy: $tmp/data/velmora/filesystem/zere10" "$tmp/out" || fail "XDG_DATA_HOME was not used"

# Neither HOME nor a home in the database: one message, nothing built or started
for entry in "" "tester:x:$(id -u):$(id -g)::::/bin/sh"; do
    passwd_entry "$entry"
    rm -rf "$tmp/home/.local"
    run
    [ "$status" -ne 0 ] || fail "ended well without a home ($entry)"
    grep -q "^run-emulator: HOME is not set and the password database gives no home for user $(id -u);" "$tmp/out" ||
        fail "no message about the missing home ($entry)"
    [ "$(wc -l <"$tmp/out")" -eq 1 ] || fail "more than the one message ($entry)"
    [ ! -e "$tmp/home/.local" ] || fail "a working copy was made ($entry)"
done
echo "ok"
