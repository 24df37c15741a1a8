#!/usr/bin/env bash
# Retakes the README's screenshots (docs/menu.png, docs/play-four-players.png)
# from the real game, on a private virtual screen of its own.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-test"

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DTANDREL_WARNINGS_AS_ERRORS=ON
cmake --build "$build" --target tandrel_screenshots -j "$(nproc)"
ALSOFT_DRIVERS=null "$build/tests/tandrel_screenshots" "$root/docs"
