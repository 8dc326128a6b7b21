#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end speed of `orphanix-cli move` against `cp` of the same files plus `mv`
# of the originals into a trash folder, on the same disk, in the same run.
#
#   bench/e2e/move-ratio.sh [ORPHANIX_CLI] [REPETITIONS] [FOLDER]
#
# ORPHANIX_CLI defaults to build/default/src/cli/orphanix-cli below the repository
# (build it with `cmake --preset default && cmake --build --preset default --target
# orphanix-cli`); REPETITIONS (default 3) is the number of timed runs of each side,
# the move and the baseline taking turns; the best run of each counts. FOLDER
# (default $TMPDIR, else /tmp) holds the temporary folder of the run, so it chooses
# the disk measured; it needs about 6 GB free. The folder is removed at exit.
#
# Every run gets a fresh copy of the session folder: Song.rpp naming Used.wav, and
# 2,000 unused takes of 1 MB each. The move runs with HOME and XDG_DATA_HOME in the
# temporary folder, so its trash is there too and the user's is never touched.
# Nothing is dropped from the page cache: a warm-up run of each side comes first,
# and `sync` before every timed command keeps one side's (or the copying's) pending
# writes out of the other's time.
#
# Case (target: move/baseline ratio):
#   1  2,000 files of 1 MB, --select all, into an empty folder            <= 1.5
#
# Exit status: 0 when the case passes, 1 when it fails or the move did not move
# every file, 2 when the binary is missing or the folder has too little room.
set -euo pipefail
export LC_ALL=C

script_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo_root=$(cd "$script_dir/../.." && pwd)
cli=${1:-$repo_root/build/default/src/cli/orphanix-cli}
repetitions=${2:-3}
parent=${3:-${TMPDIR:-/tmp}}

file_count=2000
file_kb=1024
target=1.5

if [[ ! -x $cli ]]; then
    echo "move-ratio: no orphanix-cli at $cli (build it, or give its path)" >&2
    exit 2
fi
if ((BASH_VERSINFO[0] < 5)); then
    echo "move-ratio: needs bash 5 (EPOCHREALTIME)" >&2
    exit 2
fi
if [[ ! $repetitions =~ ^[1-9][0-9]*$ ]]; then
    echo "move-ratio: REPETITIONS must be a positive number, not '$repetitions'" >&2
    exit 2
fi
# The template, one run's input and its copies, with room to spare.
needed_kb=$((3 * file_count * file_kb + 512 * 1024))
free_kb=$(df -Pk "$parent" | awk 'NR == 2 { print $4 }')
if ((free_kb < needed_kb)); then
    echo "move-ratio: $parent has $((free_kb / 1024)) MB free, needs $((needed_kb / 1024)) MB" >&2
    exit 2
fi

work=$(mktemp -d "$parent/orphanix-move.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The session folder every run starts from: takes of random content (copies of
# one random megabyte; the disk does not deduplicate), one used file, the project.
template=$work/template
mkdir -p "$template"
head -c $((file_kb * 1024)) /dev/urandom >"$work/random.bin"
takes=()
for ((i = 1; i <= file_count; ++i)); do
    takes+=("$(printf 'Take %05d.wav' "$i")")
done
# shellcheck disable=SC2016  # the inner script expands its own arguments
(cd "$template" && printf '%s\0' "${takes[@]}" | xargs -0 -n 200 sh -c '
    for take; do cp "$0" "$take"; done' "$work/random.bin")
: >"$template/Used.wav"
printf '<REAPER_PROJECT 0.1\n  <TRACK\n    <ITEM\n      <SOURCE WAVE\n        FILE "Used.wav"\n      >\n    >\n  >\n>\n' \
    >"$template/Song.rpp"

run=$work/run

# fresh_run: an empty run folder holding a new copy of the session folder, on disk.
fresh_run() {
    rm -rf "$run"
    mkdir -p "$run/home/.local/share"
    cp -R "$template" "$run/session"
    sync
}

now_us() { echo "${EPOCHREALTIME//[!0-9]/}"; }

# time_move: microseconds of the move of every unused file of the fresh session;
# its JSON goes to $work/move.json, its exit status to $work/status.
time_move() {
    local start elapsed status=0
    fresh_run
    start=$(now_us)
    HOME=$run/home XDG_DATA_HOME=$run/home/.local/share XDG_CONFIG_HOME=$run/home/.config \
        XDG_CACHE_HOME=$run/home/.cache \
        "$cli" move "$run/session" Song.rpp --to "$run/quarantine" --select all \
        --on-exists yes --json >"$work/move.json" || status=$?
    elapsed=$(($(now_us) - start))
    echo "$status" >"$work/status"
    echo "$elapsed"
}

# time_baseline: microseconds of cp of the takes into a new folder, then mv of the
# originals into a trash folder beside it.
time_baseline() {
    local start elapsed
    fresh_run
    local -a sources=("${takes[@]/#/$run/session/}")
    start=$(now_us)
    mkdir "$run/quarantine" "$run/trash"
    cp -- "${sources[@]}" "$run/quarantine/"
    mv -- "${sources[@]}" "$run/trash/"
    elapsed=$(($(now_us) - start))
    echo "$elapsed"
}

# check_move: fails the run unless the last move moved every take and left the
# used file.
check_move() {
    local status moved left
    status=$(cat "$work/status")
    moved=$(grep -o '"files_moved":[0-9]*' "$work/move.json" | sed 's/.*://' || true)
    left=$(find "$run/session" -name 'Take *.wav' | wc -l)
    if [[ $status != 0 || $moved != "$file_count" || $left != 0 || ! -e $run/session/Used.wav ]]; then
        echo "move-ratio: the move did not move every take (exit status $status," \
            "files_moved ${moved:-none}, $left left)" >&2
        exit 1
    fi
}

echo "move-ratio: $cli, best of $repetitions, $file_count files of $file_kb KB below $work" >&2

# Warm-up: the binaries, their libraries and the folders' metadata in the cache.
time_move >/dev/null
check_move
time_baseline >/dev/null

best_move='' best_baseline=''
for ((i = 0; i < repetitions; ++i)); do
    elapsed=$(time_move)
    check_move
    [[ -z $best_move || $elapsed -lt $best_move ]] && best_move=$elapsed
    elapsed=$(time_baseline)
    [[ -z $best_baseline || $elapsed -lt $best_baseline ]] && best_baseline=$elapsed
done
rm -rf "$run"

verdict=$(awk -v m="$best_move" -v b="$best_baseline" -v t="$target" \
    'BEGIN { print (m / b <= t ? "PASS" : "FAIL") }')

echo
printf '%-22s | %11s | %10s | %6s | %6s | %s\n' case "orphanix s" "baseline s" ratio target result
awk -v n="1 2,000 x 1 MB" -v m="$best_move" -v b="$best_baseline" -v t="<=$target" -v r="$verdict" \
    'BEGIN { printf "%-22s | %11.3f | %10.3f | %6.2f | %6s | %s\n", n, m / 1e6, b / 1e6, m / b, t, r }'
echo
echo "disk: $(df -P "$parent" | awk 'NR == 2 { print $1 }'), $(stat -f -c %T "$parent")"
[[ $verdict == PASS ]]
