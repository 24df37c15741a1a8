#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Tandrel need,
# but only those that are missing. Works as root, or through sudo as a user.
set -euo pipefail

readonly PACKAGES=(
    cmake g++ make
    libsfml-dev libx11-dev libxtst-dev librapidxml-dev googletest libgtest-dev
    libbenchmark-dev libbox2d-dev zlib1g-dev libzstd-dev libopenal-dev libsdl2-dev pkg-config
    clang-14 libclang-rt-14-dev llvm-14 fonts-dejavu-core libfreetype-dev
    xvfb xauth openbox wmctrl xdotool x11-utils libgl1-mesa-dri
    tiled
    # the .deb and the checks of what it installs
    dpkg-dev desktop-file-utils appstream lintian man-db binutils
)

is_installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "Installing packages needs root: run this as root or install sudo." >&2
        exit 1
    fi
}

missing=()
for package in "${PACKAGES[@]}"; do
    is_installed "$package" || missing+=("$package")
done

if [ "${#missing[@]}" -eq 0 ]; then
    exit 0
fi

echo "Installing missing packages: ${missing[*]}"
as_root env DEBIAN_FRONTEND=noninteractive apt-get update
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
