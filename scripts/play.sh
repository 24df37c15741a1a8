#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it from bin/, the
# directory its relative paths (../assets, ../config, ../logs) start from.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release
# tandrel_in_bin puts this build's game in bin/ even when it is up to date.
cmake --build "$build" --target tandrel_in_bin -j "$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found (DISPLAY is not set): the game needs a graphical desktop." >&2
fi
cd "$root/bin"
exec ./tandrel
