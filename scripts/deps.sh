# Shared by run.sh and test.sh: installs the Debian packages that are missing and builds.
# Usage: install_packages pkg...; build_project [target...]
#
# Installing packages needs root: run the scripts as root, or as a user who may use sudo.
# When nothing is missing, neither is needed.

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Stops with a plain explanation when packages must be installed and there is no way to do it
# as root, instead of failing later on a missing sudo command.
require_root_or_sudo() {
    if [ "$(id -u)" -eq 0 ]; then
        return 0
    fi
    if ! command -v sudo > /dev/null 2>&1; then
        echo "error: these Debian packages are missing: $*" >&2
        echo "Installing them needs root, and sudo is not installed. Run this script as root," >&2
        echo "or install sudo and allow this user to use it, or install the packages as root:" >&2
        echo "  apt-get install $*" >&2
        exit 1
    fi
    echo "Installing needs root: asking sudo (run this script as root to avoid this)."
}

install_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    if [ "${#missing[@]}" -gt 0 ]; then
        require_root_or_sudo "${missing[@]}"
        echo "Installing: ${missing[*]}"
        as_root apt-get update -qq
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

BUILD_PACKAGES=(g++ cmake ninja-build pkgconf qt6-base-dev libgl-dev libqt6sql6-sqlite
                libqt6sql6-psql libsodium-dev fonts-wqy-zenhei libzint-dev
                libxlsxwriter-dev zlib1g-dev qt6-serialport-dev qt6-charts-dev
                libqt6opengl6-dev libsqlite3-dev postgresql-client)
TEST_PACKAGES=(postgresql libzxing-dev unzip)
CHECK_PACKAGES=(clang-format git)
# Building the Debian package (shlibdeps, file) and checking its desktop entry.
PACKAGE_PACKAGES=(dpkg-dev file desktop-file-utils)

# Configures build/ once, then builds the given targets (everything when none is given).
build_project() {
    if [ ! -f build/build.ninja ]; then
        cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    fi
    if [ "$#" -gt 0 ]; then
        cmake --build build --target "$@"
    else
        cmake --build build
    fi
}
