#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs
# every test. Without a display the tests get a virtual one from xvfb-run.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-test"
jobs="$(nproc)"

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DTANDREL_WARNINGS_AS_ERRORS=ON
cmake --build "$build" -j "$jobs"

# Audio opens a silent device, so the tests need no sound card.
export ALSOFT_DRIVERS=null
cd "$build"
if [ -z "${DISPLAY:-}" ]; then
    # -noreset: a server that resets when its last client leaves refuses the
    # connections made meanwhile, and every test process is such a last client.
    xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" ctest -j "$jobs" --output-on-failure
else
    ctest -j "$jobs" --output-on-failure
fi
