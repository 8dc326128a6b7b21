#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The figures of the Google Benchmark suite as ratios with their targets: each
# row against the baseline it is held to, in the same run.
#
#   bench/e2e/bench-ratios.sh [BUILD_DIR] [REPETITIONS]
#
# Targets: every reader within 3x of its baseline (the text readers of a split
# into lines, the Vegas reader of a memchr pass, the binary reader of copying out
# its names); the binary reader at 8x its input in at most 9x the time; the
# collection of 100,000 files within 3x of listing them; the full scan within 4x;
# the guard at 1,000 takes a project within 1.1x of the same scan without it.
# Each figure is the median of REPETITIONS (default 5) runs, the runs of all rows
# interleaved, so that a busy stretch of the machine does not fall on one row.
set -euo pipefail
export LC_ALL=C

script_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo_root=$(cd "$script_dir/../.." && pwd)
build=${1:-$repo_root/build/ci}
repetitions=${2:-5}
# shellcheck source=bench/e2e/common.sh
source "$script_dir/common.sh"

bench=$build/bench/orphanix-bench
if [[ ! -x $bench ]]; then
    echo "bench-ratios: no orphanix-bench at $bench" >&2
    exit 2
fi
if ! command -v jq >/dev/null; then
    echo "bench-ratios: needs jq" >&2
    exit 2
fi
results=$(mktemp)
trap 'rm -f "$results"' EXIT
# Each reader and its baseline in turns, by their processor time (BM_ReaderPaired).
filter='^BM_ReaderPaired/|^BM_Ses_ReaderGrowth|^BM_(ListFiles_Baseline|Collection|FullScan)/real_time$'
# The guard at 1,000 takes a project: within 1.1x of the same scan without it.
filter+='|^BM_GuardScanPaired/sources:1000/'
"$bench" --benchmark_filter="$filter" --benchmark_repetitions="$repetitions" \
    --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only="$( ((repetitions > 1)) && echo true || echo false)" \
    --benchmark_format=json >"$results" 2>/dev/null

# row NAME [FIELD]: the median of the row NAME, its real time by default (the
# scan's rows use threads and count real time).
row() {
    jq -r --arg n "$1" --arg f "${2:-real_time}" '[.benchmarks[]
        | select(.run_name == $n or .run_name == ($n + "/real_time"))
        | select(.aggregate_name == "median" or (has("aggregate_name") | not))]
        | last | .[$f] // empty' "$results"
}
# A reader's figure is the median of it and its baseline read in turns, on one
# thread by their processor time, which a busy machine disturbs less: not a ratio
# of two rows timed apart.
for kind in Rpp Sesx Xml Veg Ses; do
    report "reader $kind / baseline" "$(ratio "$(row "BM_ReaderPaired/$kind/iterations:9" ratio)" 1)" 3
done
# The growth is the median of reads of both sizes in turns (BM_Ses_ReaderGrowth),
# not a ratio of two rows timed apart.
report "reader Ses 8x input / 1x, time" "$(ratio "$(row BM_Ses_ReaderGrowth/iterations:9 growth)" 1)" 9
report "collection 100k / listing" "$(ratio "$(row BM_Collection)" "$(row BM_ListFiles_Baseline)")" 3
report "full scan 100k / listing" "$(ratio "$(row BM_FullScan)" "$(row BM_ListFiles_Baseline)")" 4
# The guard's figures are the median of scans with and without it in turns
# (BM_GuardScanPaired), not a ratio of two rows timed apart.
guard() { row "BM_GuardScanPaired/sources:1000/listed:$1/iterations:60" ratio; }
report "guard on / off, 1,000 takes" "$(ratio "$(guard 0)" 1)" 1.1
report "guard on / off, 1,000 takes, listed first" "$(ratio "$(guard 1)" 1)" 1.1
exit 0
