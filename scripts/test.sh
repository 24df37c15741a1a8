#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs
# every test; then builds again with the sanitizers (clang), runs every test
# there too and fuzzes for a bounded time (TANDREL_FUZZ_SECONDS per target,
# 40 by default). Without a display the tests get a virtual one from xvfb-run.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-test"
sanitized="$root/build-sanitize"
jobs="$(nproc)"

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DTANDREL_WARNINGS_AS_ERRORS=ON
cmake --build "$build" -j "$jobs"

# Audio opens a silent device, so the tests need no sound card.
export ALSOFT_DRIVERS=null
run_tests() {
    cd "$1"
    if [ -z "${DISPLAY:-}" ]; then
        # -noreset: a server that resets when its last client leaves refuses the
        # connections made meanwhile, and every test process is such a last client.
        xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" ctest -j "$jobs" --output-on-failure
    else
        ctest -j "$jobs" --output-on-failure
    fi
}

run_tests "$build"

# The same tests with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer,
# each stopping its program at the first report, and the fuzzers beside them.
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$sanitized" -DTANDREL_WARNINGS_AS_ERRORS=ON \
    -DTANDREL_FUZZ=ON -DTANDREL_BUILD_BENCH=OFF
cmake --build "$sanitized" -j "$jobs"
run_tests "$sanitized"
bash "$root/scripts/fuzz.sh" "$sanitized" "${TANDREL_FUZZ_SECONDS:-40}"
