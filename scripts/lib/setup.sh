# Shared set-up for scripts/play, scripts/test and scripts/bench: installs the Debian packages
# that are missing and configures an out-of-tree build.

TANGLEPATH_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Packages needed to build and play.
PLAY_PACKAGES=(build-essential cmake pkg-config libsdl2-dev libstb-dev)
# Packages the test rings and benchmarks need on top.
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool imagemagick libx11-dev
               python3 x11-utils)
# The install and package tests: validators, the manual page reader, the package checker; a
# headless Wayland compositor for the app ID.
TEST_PACKAGES+=(desktop-file-utils appstream man-db lintian dpkg-dev sway)

ensure_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Install them with:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# configure_build DIR BUILD_TYPE [cmake options...]
configure_build() {
    local dir=$1 type=$2
    shift 2
    cmake -S "$TANGLEPATH_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
    cmake --build "$dir" -j "$(nproc)"
}
