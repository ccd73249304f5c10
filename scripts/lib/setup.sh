# Shared set-up for scripts/play, scripts/test and scripts/bench: installs the Debian packages
# that are missing and configures an out-of-tree build.

TANGLEPATH_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Packages needed to build and play.
PLAY_PACKAGES=(build-essential cmake pkg-config libsdl2-dev libstb-dev libx11-dev libwayland-dev
               libwayland-bin)
# Packages the test rings and benchmarks need on top.
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool imagemagick libx11-dev
               python3 x11-utils)
# The install and package tests: validators, the manual page reader, the package checker, the
# SVG renderer that checks the scalable icons; a headless Wayland compositor for the app ID;
# Weston, a Wayland compositor of another kind.
TEST_PACKAGES+=(desktop-file-utils appstream man-db lintian dpkg-dev librsvg2-bin sway weston)
# Window managers for the desktop ring.
TEST_PACKAGES+=(openbox fluxbox icewm xfwm4 dbus-bin)
# The Wayland ring: screenshots under sway, keys from a new keyboard, and the virtual pointer
# and keyboard of the tests (its keymap from libxkbcommon).
TEST_PACKAGES+=(grim wtype libwayland-dev libxkbcommon-dev)
# The dialog tool through which SDL shows its error box on Wayland, as GNOME desktops have it.
TEST_PACKAGES+=(zenity)
# GNOME Shell headless, with Xwayland, and the PipeWire its screen casts (which carry the
# remote desktop's pointer) need; wayland-scanner for the game's own protocol code.
TEST_PACKAGES+=(gnome-shell xwayland pipewire libwayland-bin)
# KWin headless and on X11, and the description of its fake-input protocol that the tests' input speaks.
TEST_PACKAGES+=(kwin-wayland kwin-x11 plasma-wayland-protocols)
# The Windows build (MinGW-w64, GoogleTest's sources to cross-build) and Wine to test it, with
# its 32-bit half from the i386 architecture; xclip fills the clipboard the game pastes from.
WINDOWS_PACKAGES=(mingw-w64 googletest wine wine32:i386 wine64 xclip)
# The installer cpack makes of the Windows build.
WINDOWS_PACKAGES+=(nsis)
# Packages of the WebAssembly build, and of the browser its tests drive.
WEB_PACKAGES=(cmake make emscripten nodejs node-acorn binaryen python3)
BROWSER_PACKAGES=(chromium)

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
    # Another install may hold dpkg's lock; wait for it rather than fail.
    apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
}

# Wine's 32-bit half comes from the i386 architecture, which apt must know before the install.
ensure_i386_architecture() {
    dpkg --print-foreign-architectures | grep -qx i386 && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Wine needs the i386 architecture. Add it with:" >&2
        echo "  sudo dpkg --add-architecture i386 && sudo apt-get update" >&2
        exit 1
    fi
    dpkg --add-architecture i386
    apt-get update -q
}

# configure_windows_build DIR BUILD_TYPE [cmake options...]: the cross-build of tanglepath.exe.
configure_windows_build() {
    local dir=$1
    shift
    configure_build "$dir" "$@" -DCMAKE_TOOLCHAIN_FILE="$TANGLEPATH_ROOT/cmake/mingw-w64-i686.cmake"
}

# configure_build DIR BUILD_TYPE [cmake options...]
configure_build() {
    local dir=$1 type=$2
    shift 2
    cmake -S "$TANGLEPATH_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
    cmake --build "$dir" -j "$(nproc)"
}

# configure_web_build DIR BUILD_TYPE: the WebAssembly build; the page lands in DIR/web.
configure_web_build() {
    local dir=$1 type=$2
    emcmake cmake -S "$TANGLEPATH_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE="$type" >/dev/null
    cmake --build "$dir" -j "$(nproc)"
}
