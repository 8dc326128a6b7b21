#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end speed of `orphanix-cli move` against `cp` of the same files, `mv` of the
# originals into a trash folder beside them and, per file, a small file written
# beside (what a trash's information file costs), on the same disk, in the same run.
#
#   bench/e2e/move-ratio.sh [ORPHANIX_CLI] [PAIRS] [FOLDER]
#
# ORPHANIX_CLI defaults to build/default/src/cli/orphanix-cli below the repository
# (build it with `cmake --preset default && cmake --build --preset default --target
# orphanix-cli`); PAIRS (default 3) is the number of timed pairs of each case: the
# move and the baseline take turns, the ratio is taken pair by pair, and the median
# counts. Case 1 gets at least 7: its pairs take seconds, and one pair's ratio
# swings by a third with what the machine's memory and disk are doing. FOLDER
# (default $TMPDIR, else /tmp) holds the temporary folder of the run, so it
# chooses the disk measured; it needs about 6 GB free. The folder is removed at
# exit.
#
# Every run gets a fresh copy of the case's session folder: Song.rpp naming
# Used.wav, and the unused takes. The move runs with HOME and XDG_DATA_HOME in the
# temporary folder, so its trash is there too and the user's is never touched.
# Nothing is dropped from the page cache: a warm-up pair comes first, and `sync`
# before every timed command keeps one side's (or the copying's) pending writes out
# of the other's time. The baseline writes a 100-byte file per take into the trash
# folder's info/ folder, as the trash's information file is. Beside the table, each
# case's processor seconds (user and system, medians) tell work from waiting on the
# disk, whose writeback makes single wall times swing.
#
# Cases (target: move/baseline ratio):
#   1  2,000 files of 1 MB, --select all, into an empty folder            <= 1.2
#   2  50,000 files of 4 KB, --select all, into an empty folder           <= 1.5
#
# ORPHANIX_MOVE_CASES (default "1 2") names the cases to run, e.g. "1".
#
# Exit status: 0 when every case passes, 1 when one fails or the move did not move
# every file, 2 when the binary is missing or the folder has too little room.
set -euo pipefail
export LC_ALL=C

script_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo_root=$(cd "$script_dir/../.." && pwd)
cli=${1:-$repo_root/build/default/src/cli/orphanix-cli}
pairs=${2:-3}
parent=${3:-${TMPDIR:-/tmp}}

if [[ ! -x $cli ]]; then
    echo "move-ratio: no orphanix-cli at $cli (build it, or give its path)" >&2
    exit 2
fi
if ((BASH_VERSINFO[0] < 5)); then
    echo "move-ratio: needs bash 5 (EPOCHREALTIME)" >&2
    exit 2
fi
if [[ ! $pairs =~ ^[1-9][0-9]*$ ]]; then
    echo "move-ratio: PAIRS must be a positive number, not '$pairs'" >&2
    exit 2
fi
# The larger case's template, one run's input and its copies, with room to spare.
needed_kb=$((3 * 2000 * 1024 + 512 * 1024))
free_kb=$(df -Pk "$parent" | awk 'NR == 2 { print $4 }')
if ((free_kb < needed_kb)); then
    echo "move-ratio: $parent has $((free_kb / 1024)) MB free, needs $((needed_kb / 1024)) MB" >&2
    exit 2
fi

work=$(mktemp -d "$parent/orphanix-move.XXXXXX")
trap 'rm -rf "$work"' EXIT
template=$work/template
run=$work/run

# make_template COUNT KB: the session folder every run of a case starts from: COUNT
# takes of KB kilobytes, each of its own random bytes, one used file, the project.
make_template() {
    local count=$1 kb=$2
    rm -rf "$template"
    mkdir -p "$template"
    head -c $((count * kb * 1024)) /dev/urandom |
        (cd "$template" && split -b $((kb * 1024)) -d -a 5 --additional-suffix=.wav - 'Take ')
    : >"$template/Used.wav"
    printf '<REAPER_PROJECT 0.1\n  <TRACK\n    <ITEM\n      <SOURCE WAVE\n        FILE "Used.wav"\n      >\n    >\n  >\n>\n' \
        >"$template/Song.rpp"
}

# fresh_run: an empty run folder holding a new copy of the session folder, on disk.
fresh_run() {
    rm -rf "$run"
    mkdir -p "$run/home/.local/share"
    cp -R "$template" "$run/session"
    sync
}

now_us() { echo "${EPOCHREALTIME//[!0-9]/}"; }

# Processor seconds (user + system) of the commands timed by the shell's `time`
# into $work/cpu, the line written by TIMEFORMAT below.
TIMEFORMAT='%U %S'
cpu_seconds() { awk '{ print $1 + $2 }' "$work/cpu"; }

# time_move: microseconds of the move of every unused file of the fresh session;
# its JSON goes to $work/move.json, its exit status to $work/status, its processor
# seconds to $work/cpu.
time_move() {
    local start elapsed status=0
    fresh_run
    start=$(now_us)
    { time HOME=$run/home XDG_DATA_HOME=$run/home/.local/share XDG_CONFIG_HOME=$run/home/.config \
        XDG_CACHE_HOME=$run/home/.cache \
        "$cli" move "$run/session" Song.rpp --to "$run/quarantine" --select all \
        --on-exists yes --json >"$work/move.json" 2>&3 || status=$?; } 3>&2 2>"$work/cpu"
    elapsed=$(($(now_us) - start))
    echo "$status" >"$work/status"
    echo "$elapsed"
}

# time_baseline: microseconds of cp of the takes into a new folder, mv of the
# originals into a trash folder beside it, and a 100-byte file per take written into
# the trash's info/ folder (by the shell itself: one create and write each); its
# processor seconds go to $work/cpu.
time_baseline() {
    local start elapsed take record
    fresh_run
    printf -v record '%0100d' 0
    start=$(now_us)
    { time {
        mkdir -p "$run/quarantine" "$run/trash/files" "$run/trash/info"
        (
            cd "$run/session"
            printf '%s\0' 'Take '*.wav | xargs -0 cp -t "$run/quarantine" --
            for take in 'Take '*.wav; do
                printf '%s' "$record" >"$run/trash/info/$take.trashinfo"
            done
            printf '%s\0' 'Take '*.wav | xargs -0 mv -t "$run/trash/files" --
        )
    } 2>&3; } 3>&2 2>"$work/cpu"
    elapsed=$(($(now_us) - start))
    echo "$elapsed"
}

# check_move COUNT: fails the run unless the last move moved all COUNT takes and
# left the used file.
check_move() {
    local count=$1 status moved left
    status=$(cat "$work/status")
    moved=$(grep -o '"files_moved":[0-9]*' "$work/move.json" | sed 's/.*://' || true)
    left=$(find "$run/session" -name 'Take *.wav' | wc -l)
    if [[ $status != 0 || $moved != "$count" || $left != 0 || ! -e $run/session/Used.wav ]]; then
        echo "move-ratio: the move did not move every take (exit status $status," \
            "files_moved ${moved:-none}, $left left)" >&2
        exit 1
    fi
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

results=()
cpu_lines=()
failed=0

# run_case NAME COUNT KB TARGET [LEAST_PAIRS]: paired runs of one case; appends its
# row to results.
run_case() {
    local name=$1 count=$2 kb=$3 target=$4 pairs=$pairs
    ((pairs >= ${5:-1})) || pairs=$5
    make_template "$count" "$kb"
    echo "move-ratio: $name, $pairs pairs below $work" >&2
    time_move >/dev/null
    check_move "$count"
    time_baseline >/dev/null
    local -a moves=() baselines=() ratios=() move_cpus=() baseline_cpus=()
    local i move baseline
    for ((i = 0; i < pairs; ++i)); do
        move=$(time_move)
        move_cpus+=("$(cpu_seconds)")
        check_move "$count"
        baseline=$(time_baseline)
        baseline_cpus+=("$(cpu_seconds)")
        moves+=("$move")
        baselines+=("$baseline")
        ratios+=("$(awk -v m="$move" -v b="$baseline" 'BEGIN { print m / b }')")
    done
    cpu_lines+=("$(printf '%s: processor seconds (user + system), orphanix %.3f, baseline %.3f' \
        "$name" "$(printf '%s\n' "${move_cpus[@]}" | median)" \
        "$(printf '%s\n' "${baseline_cpus[@]}" | median)")")
    rm -rf "$run" "$template"
    local move_s baseline_s ratio verdict
    move_s=$(printf '%s\n' "${moves[@]}" | median)
    baseline_s=$(printf '%s\n' "${baselines[@]}" | median)
    ratio=$(printf '%s\n' "${ratios[@]}" | median)
    verdict=$(awk -v r="$ratio" -v t="$target" 'BEGIN { print (r <= t ? "PASS" : "FAIL") }')
    [[ $verdict == PASS ]] || failed=1
    results+=("$(awk -v n="$name" -v m="$move_s" -v b="$baseline_s" -v r="$ratio" \
        -v t="<=$target" -v v="$verdict" \
        'BEGIN { printf "%-22s | %11.3f | %10.3f | %6.2f | %6s | %s", n, m / 1e6, b / 1e6, r, t, v }')")
}

for case_number in ${ORPHANIX_MOVE_CASES:-1 2}; do
    case $case_number in
    1) run_case "1 2,000 x 1 MB" 2000 1024 1.2 7 ;;
    2) run_case "2 50,000 x 4 KB" 50000 4 1.5 ;;
    *)
        echo "move-ratio: no case '$case_number' (cases: 1 2)" >&2
        exit 2
        ;;
    esac
done

echo
printf '%-22s | %11s | %10s | %6s | %6s | %s\n' case "orphanix s" "baseline s" ratio target result
printf '%s\n' "${results[@]}"
echo "(seconds and ratio: medians of alternating pairs: $pairs a case, case 1 at least 7)"
printf '%s\n' "${cpu_lines[@]}"
echo
echo "disk: $(df -P "$parent" | awk 'NR == 2 { print $1 }'), $(stat -f -c %T "$parent")"
((failed == 0))
