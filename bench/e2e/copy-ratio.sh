#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end speed of `orphanix-cli copy` (Copy Files: every used file copied, made to
# last and read back against its source) against `cp` of the same files followed by
# `cmp` of each copy with its source, on the same disk, in the same run.
#
#   bench/e2e/copy-ratio.sh [ORPHANIX_CLI] [PAIRS] [FOLDER]
#
# ORPHANIX_CLI defaults to build/default/src/cli/orphanix-cli below the repository
# (build it with `cmake --preset default && cmake --build --preset default --target
# orphanix-cli`). PAIRS (default 5) is the number of timed pairs of each case: the
# copy and the baseline take turns, and the ratio is taken pair by pair, so that a
# drift of the machine's speed moves both sides of a pair alike; the median ratio
# counts. FOLDER (default $TMPDIR, else /tmp) holds the temporary folder of the run,
# so it chooses the disk measured; it needs about 2.5 GB free. The folder is removed
# at exit.
#
# Each case's session folder is made once: Song.rpp naming every take, and the takes
# of random content. Every timed command writes into an empty folder; `sync` before
# it keeps the other side's pending writes out of its time. A warm-up pair comes
# first, so the sources are in the page cache for both sides.
#
# Cases (target: copy/baseline ratio):
#   1  1,000 files of 1 MB                                                   <= 1.3
#   2  20,000 files of 4 KB                                                  <= 1.3
#
# Exit status: 0 when every case passes, 1 when one fails or a copy did not copy
# every file, 2 when the binary is missing or the folder has too little room.
set -euo pipefail
export LC_ALL=C

script_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo_root=$(cd "$script_dir/../.." && pwd)
cli=${1:-$repo_root/build/default/src/cli/orphanix-cli}
pairs=${2:-5}
parent=${3:-${TMPDIR:-/tmp}}
target=1.3

if [[ ! -x $cli ]]; then
    echo "copy-ratio: no orphanix-cli at $cli (build it, or give its path)" >&2
    exit 2
fi
if ((BASH_VERSINFO[0] < 5)); then
    echo "copy-ratio: needs bash 5 (EPOCHREALTIME)" >&2
    exit 2
fi
if [[ ! $pairs =~ ^[1-9][0-9]*$ ]]; then
    echo "copy-ratio: PAIRS must be a positive number, not '$pairs'" >&2
    exit 2
fi
# Each case's session and one copy of it, with room to spare.
needed_kb=$((2 * (1000 * 1024 + 20000 * 4) + 512 * 1024))
free_kb=$(df -Pk "$parent" | awk 'NR == 2 { print $4 }')
if ((free_kb < needed_kb)); then
    echo "copy-ratio: $parent has $((free_kb / 1024)) MB free, needs $((needed_kb / 1024)) MB" >&2
    exit 2
fi

work=$(mktemp -d "$parent/orphanix-copy.XXXXXX")
trap 'rm -rf "$work"' EXIT

now_us() { echo "${EPOCHREALTIME//[!0-9]/}"; }

# make_session FOLDER COUNT KB: COUNT takes of KB kilobytes each, every one of its
# own random bytes, and Song.rpp naming them all.
make_session() {
    local folder=$1 count=$2 kb=$3
    mkdir -p "$folder"
    head -c $((count * kb * 1024)) /dev/urandom |
        (cd "$folder" && split -b $((kb * 1024)) -d -a 5 --additional-suffix=.wav - 'Take ')
    {
        printf '<REAPER_PROJECT 0.1\n  <TRACK\n'
        (cd "$folder" && printf '    <ITEM\n      <SOURCE WAVE\n        FILE "%s"\n      >\n    >\n' \
            Take*.wav)
        printf '  >\n>\n'
    } >"$folder/Song.rpp"
}

# fresh_target: an empty folder to copy into, and nothing pending for the disk.
fresh_target() {
    rm -rf "$work/target"
    mkdir "$work/target"
    sync
}

# time_copy SESSION: microseconds of the copy of every used file of SESSION; its
# JSON goes to $work/copy.json, its exit status to $work/status.
time_copy() {
    local session=$1 start elapsed status=0
    fresh_target
    start=$(now_us)
    "$cli" copy "$session" Song.rpp --to "$work/target" --json >"$work/copy.json" || status=$?
    elapsed=$(($(now_us) - start))
    echo "$status" >"$work/status"
    echo "$elapsed"
}

# time_baseline SESSION: microseconds of cp of the takes into the empty folder, then
# cmp of each copy with its source.
time_baseline() {
    local session=$1 start elapsed take
    fresh_target
    start=$(now_us)
    (cd "$session" && printf '%s\0' Take*.wav | xargs -0 cp -t "$work/target" --)
    for take in "$session"/Take*.wav; do
        cmp -s -- "$take" "$work/target/${take##*/}"
    done
    elapsed=$(($(now_us) - start))
    echo "$elapsed"
}

# check_copy COUNT: fails the run unless the last copy copied all COUNT takes.
check_copy() {
    local count=$1 status copied
    status=$(cat "$work/status")
    copied=$(grep -o '"copied":[0-9]*' "$work/copy.json" | sed 's/.*://' || true)
    if [[ $status != 0 || $copied != "$count" ]]; then
        echo "copy-ratio: the copy did not copy every take (exit status $status," \
            "copied ${copied:-none} of $count)" >&2
        exit 1
    fi
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

results=()
failed=0

# run_case NAME COUNT KB: paired runs of one case; appends its row to results.
run_case() {
    local name=$1 count=$2 kb=$3 session=$work/session-$2x$3
    make_session "$session" "$count" "$kb"
    echo "copy-ratio: $name, $pairs pairs below $work" >&2
    time_copy "$session" >/dev/null
    check_copy "$count"
    time_baseline "$session" >/dev/null
    local -a copies=() baselines=() ratios=()
    local i copy baseline
    for ((i = 0; i < pairs; ++i)); do
        copy=$(time_copy "$session")
        check_copy "$count"
        baseline=$(time_baseline "$session")
        copies+=("$copy")
        baselines+=("$baseline")
        ratios+=("$(awk -v c="$copy" -v b="$baseline" 'BEGIN { print c / b }')")
    done
    rm -rf "$session" "$work/target"
    local copy_s baseline_s ratio verdict
    copy_s=$(printf '%s\n' "${copies[@]}" | median)
    baseline_s=$(printf '%s\n' "${baselines[@]}" | median)
    ratio=$(printf '%s\n' "${ratios[@]}" | median)
    verdict=$(awk -v r="$ratio" -v t="$target" 'BEGIN { print (r <= t ? "PASS" : "FAIL") }')
    [[ $verdict == PASS ]] || failed=1
    results+=("$(awk -v n="$name" -v c="$copy_s" -v b="$baseline_s" -v r="$ratio" \
        -v t="<=$target" -v v="$verdict" \
        'BEGIN { printf "%-22s | %9.3f | %10.3f | %6.2f | %6s | %s", n, c / 1e6, b / 1e6, r, t, v }')")
}

run_case "1 1,000 x 1 MB" 1000 1024
run_case "2 20,000 x 4 KB" 20000 4

echo
printf '%-22s | %9s | %10s | %6s | %6s | %s\n' case "copy s" "baseline s" ratio target result
printf '%s\n' "${results[@]}"
echo "(seconds and ratio: medians of $pairs alternating pairs)"
echo
echo "disk: $(df -P "$parent" | awk 'NR == 2 { print $1 }'), $(stat -f -c %T "$parent")"
((failed == 0))
