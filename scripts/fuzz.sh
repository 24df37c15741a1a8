#!/usr/bin/env bash
# Runs each fuzz target of a build made with -DTANDREL_FUZZ=ON for a bounded
# time, starting from the seed corpora in fuzz/corpus/, and stops at the first
# crash, hang, leak, sanitizer report or failed check. What the runs add is
# kept in a scratch corpus under the build; a finding is saved there as
# crash-*, leak-* or timeout-*, to become a regression test.
#   scripts/fuzz.sh BUILD_DIR [SECONDS_PER_TARGET]   (default 40)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "$1" && pwd)"
seconds="${2:-40}"
work="$build/fuzz-work"
# Inputs up to 1 MiB: some faults (nesting hidden from a pre-check, say) only
# show in documents far longer than libFuzzer's default of 4 KB.
max_len=1048576

# Level building loads textures, so the fuzzers need a display.
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" "$0" "$build" "$seconds"
fi
export ALSOFT_DRIVERS=null

run() {
    local target="$1" seeds="$2" log="$work/$1.log"
    mkdir -p "$work/$target"
    echo "Fuzzing $target for $seconds s"
    # -timeout: an input that takes longer than this counts as a hang.
    if ! "$build/fuzz/$target" -max_total_time="$seconds" -timeout=30 -max_len="$max_len" -print_final_stats=1 \
        -artifact_prefix="$work/" "$work/$target" "$root/fuzz/corpus/$seeds" >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "$target found a fault; the input is in $work/" >&2
        exit 1
    fi
    echo "  $(grep -m1 stat::number_of_executed_units "$log" | awk '{print $2}') inputs run," \
         "peak memory $(grep -m1 stat::peak_rss_mb "$log" | awk '{print $2}') MB," \
         "corpus $(ls "$root/fuzz/corpus/$seeds" | wc -l) seeds + $(ls "$work/$target" | wc -l) found"
}

run SettingsFile_fuzz settings
run TileMapReader_fuzz maps
run LevelBuilder_fuzz maps
run Replay_fuzz replays
