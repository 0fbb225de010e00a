# Installs the Debian packages the build and the tests need (sourced by the
# run and test commands). Uses sudo when not run as root.
VELMORA_PACKAGES="cmake ninja-build g++ pkg-config libfltk1.3-dev libpng-dev libgtest-dev libgmock-dev libbenchmark-dev libsdl2-dev
 xvfb xdotool imagemagick x11-utils x11-xserver-utils clang libclang-rt-dev xfonts-base pcf2bdf python3
 dpkg-dev file lintian desktop-file-utils man-db"

velmora_install_deps() {
    local missing=()
    for pkg in $VELMORA_PACKAGES "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" </dev/null
}
