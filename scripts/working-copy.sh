# The per-user working copy of the bundled filesystem that the emulator
# runs on (sourced by the commands that start it: scripts/run-emulator in
# the source tree and the installed velmora).

# velmora_data_dir COMMAND: prints the user's data folder: XDG_DATA_HOME,
# else the one in the home folder, which without HOME is the account's home
# in the password database. Without any of them it says so, naming COMMAND,
# and fails.
velmora_data_dir() {
    local data="${XDG_DATA_HOME:-}" home
    if [ -z "$data" ]; then
        home="${HOME:-}"
        if [ -z "$home" ]; then
            home="$(getent passwd "$(id -u)" | cut -d: -f6)" || home=""
        fi
        if [ -z "$home" ]; then
            echo "$1: HOME is not set and the password database gives no home for user $(id -u);" \
                "set HOME or XDG_DATA_HOME to say where the working copy goes" >&2
            return 1
        fi
        data="$home/.local/share"
    fi
    printf '%s\n' "$data"
}

# velmora_working_root DATA: the working copy's filesystem root below DATA.
velmora_working_root() {
    printf '%s\n' "$1/velmora/filesystem/zere10"
}

# velmora_seed BUNDLED ROOT: copies into ROOT what it lacks of BUNDLED;
# never overwrites the user's files.
velmora_seed() {
    local bundled="$1" root="$2" d f
    (cd "$bundled" && find . -type d) | while IFS= read -r d; do mkdir -p "$root/$d"; done
    (cd "$bundled" && find . -type f) | while IFS= read -r f; do
        [ -e "$root/$f" ] || cp "$bundled/$f" "$root/$f"
    done
}
