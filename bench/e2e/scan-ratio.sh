#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end speed of `orphanix-cli scan --json` against `find FOLDER -type f -printf
# '%s\n'` over the same generated session folders, in the same run.
#
#   bench/e2e/scan-ratio.sh [ORPHANIX_CLI] [REPETITIONS]
#
# ORPHANIX_CLI defaults to build/default/src/cli/orphanix-cli below the repository
# (build it with `cmake --preset default && cmake --build --preset default --target
# orphanix-cli`); REPETITIONS (default 5) is the number of timed pairs per case: a
# scan and a find of the same folder run one after the other (which goes first
# alternates from pair to pair), after one warm-up pair that is not counted; the
# ratio is taken pair by pair, so that a slow stretch of the machine moves both
# sides of a pair alike, and the median ratio counts, with the median times beside
# it. Peak memory comes from one more scan run under GNU time (or Python's rusage
# when GNU time is missing). The folders are made of empty files named like recorded takes,
# below /dev/shm when it exists (else a temporary folder), and removed at exit.
#
# Cases (target: scan/find ratio):
#   1  Song.rpp naming 2,000 of 10,000 files                            <= 1.5
#   2  Song.rpp naming 100,000 of 300,000 files (peak under 150 MB)      <= 1.5
#   3  as 2, half the files in the RECORD_PATH "Audio" folder, --subfolder <= 2
#   4  --all over 50, 100, 200 and 400 projects naming slices of 40,000  <= 2
#
# ORPHANIX_SCAN_CASES (default "1 2 3 4") names the cases to run, e.g. "4".
#
# It measures, it does not judge: the exit status is 0 whatever the figures (2 when
# the binary is missing). The whole run takes a few minutes at most.
set -euo pipefail
export LC_ALL=C

script_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo_root=$(cd "$script_dir/../.." && pwd)
cli=${1:-$repo_root/build/default/src/cli/orphanix-cli}
repetitions=${2:-5}

if [[ ! -x $cli ]]; then
    echo "scan-ratio: no orphanix-cli at $cli (build it, or give its path)" >&2
    exit 2
fi
if ((BASH_VERSINFO[0] < 5)); then
    echo "scan-ratio: needs bash 5 (EPOCHREALTIME)" >&2
    exit 2
fi

if [[ -d /dev/shm && -w /dev/shm ]]; then
    work=$(mktemp -d /dev/shm/orphanix-e2e.XXXXXX)
else
    work=$(mktemp -d)
fi
trap 'rm -rf "$work"' EXIT

# File names as recorders write them; the Audio folder holds later sessions' takes.
root_patterns=("Take %05d.wav" "Guitar-240929_1306 %05d.wav" "Bass-240929_1306 %05d.wav"
    "Vocals-240929_1311 %05d.wav" "Drums-240929_1306 %05d.wav")
audio_patterns=("Overdub %05d.wav" "Guitar-241002_1930 %05d.wav" "Bass-241002_1930 %05d.wav"
    "Vocals-241002_1942 %05d.wav" "Drums-241002_1930 %05d.wav")

# make_takes FOLDER COUNT PATTERN...: COUNT empty files of each pattern.
make_takes() {
    local folder=$1 count=$2 pattern
    shift 2
    mkdir -p "$folder"
    for pattern in "$@"; do
        # shellcheck disable=SC2046,SC2059  # one number an argument; the pattern is ours
        (cd "$folder" && printf "$pattern\\0" $(seq 1 "$count") | xargs -0 touch)
    done
}

project_start() {
    printf '<REAPER_PROJECT 0.1 "7.27/linux-x86_64" 1734537600\n  RIPPLE 0\n'
    printf '  RECORD_PATH "%s" ""\n  <TRACK\n    NAME "Takes"\n' "$1"
}

project_end() { printf '  >\n>\n'; }

# project_items PREFIX PATTERN FIRST STEP LAST: one item per take number of the
# sequence, its source naming PREFIX followed by the take's file name.
project_items() {
    local prefix=$1 pattern=$2 first=$3 step=$4 last=$5
    local item='    <ITEM\n      POSITION 12.5\n      LENGTH 4.25\n      NAME "%05d"\n'
    item+="      <SOURCE WAVE\\n        FILE \"%s$pattern\"\\n      >\\n    >\\n"
    # Three arguments an item: its number, the prefix, its number.
    local -a arguments
    mapfile -t arguments < <(seq "$first" "$step" "$last" |
        awk -v prefix="$prefix" '{ print $1; print prefix; print $1 }')
    # shellcheck disable=SC2059  # the format is made here
    printf "$item" "${arguments[@]}"
}

now_us() { echo "${EPOCHREALTIME//[!0-9]/}"; }

# median: the median of the numbers on standard input, one a line.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

time_scan() {
    local start
    start=$(now_us)
    "$cli" scan --json "$@" >/dev/null || true
    echo $(($(now_us) - start))
}

time_find() {
    local start
    start=$(now_us)
    find "$1" -type f -printf '%s\n' >/dev/null
    echo $(($(now_us) - start))
}

# time_case FOLDER SCAN_ARGS...: the median times, in microseconds, of the scan
# and of find over FOLDER and the median of their ratios, over REPETITIONS pairs
# after a warm-up pair.
time_case() {
    local folder=$1
    shift
    local -a scans=() finds=() ratios=()
    local scan find i
    time_scan "$@" >/dev/null
    time_find "$folder" >/dev/null
    for ((i = 0; i < repetitions; ++i)); do
        if ((i % 2 == 0)); then
            scan=$(time_scan "$@")
            find=$(time_find "$folder")
        else
            find=$(time_find "$folder")
            scan=$(time_scan "$@")
        fi
        scans+=("$scan")
        finds+=("$find")
        ratios+=("$(awk -v s="$scan" -v f="$find" 'BEGIN { print s / f }')")
    done
    echo "$(printf '%s\n' "${scans[@]}" | median) $(printf '%s\n' "${finds[@]}" | median)" \
        "$(printf '%s\n' "${ratios[@]}" | median)"
}

memory_tool=none
if /usr/bin/time -f %M true >/dev/null 2>&1; then
    memory_tool=gnu-time
elif command -v python3 >/dev/null 2>&1; then
    memory_tool=python
fi

# peak_kb OUTPUT SCAN_ARGS...: one scan, its JSON to OUTPUT and its exit status to
# $work/status; prints its peak resident size in kilobytes, or nothing when no tool
# can tell it.
peak_kb() {
    local output=$1 report=$work/peak status=0
    shift
    case $memory_tool in
    gnu-time)
        /usr/bin/time -o "$report" -f %M "$cli" scan --json "$@" >"$output" || status=$?
        tail -n 1 "$report"
        ;;
    python)
        python3 -c 'import resource, subprocess, sys
with open(sys.argv[1], "wb") as out:
    status = subprocess.run(sys.argv[2:], stdout=out).returncode
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
sys.exit(status)' "$output" "$cli" scan --json "$@" || status=$?
        ;;
    *) "$cli" scan --json "$@" >"$output" || status=$? ;;
    esac
    echo "$status" >"$work/status"
}

rows=()
checks=()

# measure NAME TARGET FOLDER SCAN_ARGS...
measure() {
    local name=$1 target=$2 folder=$3
    shift 3
    local times scan_us find_us ratio kb peak output=$work/scan.json
    times=$(time_case "$folder" "$@")
    read -r scan_us find_us ratio <<<"$times"
    kb=$(peak_kb "$output" "$@")
    peak=$([[ -n $kb ]] && awk -v kb="$kb" 'BEGIN { printf "%.0f", kb / 1024 }' || echo n/a)
    rows+=("$(awk -v n="$name" -v s="$scan_us" -v f="$find_us" -v r="$ratio" -v t="$target" \
        -v p="$peak" 'BEGIN { printf "%-22s | %7.3f | %7.3f | %6.2f | %6s | %7s", n, s / 1e6, f / 1e6, r, t, p }')")
    # What the scan found, to show that the case is what it claims to be.
    local used unused status
    used=$(grep -o '"used_caption":"[^"]*"' "$output" | sed 's/"used_caption"://' || true)
    unused=$(grep -o '"unused_caption":"[^"]*"' "$output" | sed 's/"unused_caption"://' || true)
    status=$(cat "$work/status")
    checks+=("$name: $used / $unused$([[ $status == 0 ]] || echo " (scan exit status $status)")")
}

# wants N: whether case N is among those to run.
wants() { [[ " ${ORPHANIX_SCAN_CASES:-1 2 3 4} " == *" $1 "* ]]; }

echo "scan-ratio: $cli, $repetitions alternating pairs, folders below $(dirname "$work")" >&2

# 1: 2,000 of 10,000 files.
if wants 1; then
    case1=$work/case1
    make_takes "$case1" 2000 "${root_patterns[@]}"
    {
        project_start ""
        for pattern in "${root_patterns[@]}"; do
            project_items "" "$pattern" 1 5 2000
        done
        project_end
    } >"$case1/Song.rpp"
    measure "1 2k refs/10k files" "<=1.5" "$case1" "$case1" Song.rpp
fi

# 2: 100,000 of 300,000 files; two of the five tracks named by full paths.
if wants 2; then
    case2=$work/case2
    make_takes "$case2" 60000 "${root_patterns[@]}"
    {
        project_start ""
        for i in "${!root_patterns[@]}"; do
            prefix=""
            ((i % 2 == 0)) || prefix=$case2/
            project_items "$prefix" "${root_patterns[i]}" 1 3 60000
        done
        project_end
    } >"$case2/Song.rpp"
    measure "2 100k refs/300k files" "<=1.5" "$case2" "$case2" Song.rpp
fi

# 3: 150,000 files in the session folder, 150,000 in Audio, 50,000 sources in each.
if wants 3; then
    case3=$work/case3
    make_takes "$case3" 30000 "${root_patterns[@]}"
    make_takes "$case3/Audio" 30000 "${audio_patterns[@]}"
    {
        project_start "Audio"
        for i in "${!root_patterns[@]}"; do
            project_items "" "${root_patterns[i]}" 1 3 30000
            project_items "Audio/" "${audio_patterns[i]}" 1 3 30000
        done
        project_end
    } >"$case3/Song.rpp"
    measure "3 case 2 --subfolder" "<=2" "$case3" --subfolder "$case3" Song.rpp
fi

# 4: N projects in one folder of 40,000 takes; project k names the takes numbered
# k+1, k+1+2N, ... of each track, so that together they name half of the folder.
if wants 4; then
    for sessions in 50 100 200 400; do
        case4=$work/case4-$sessions
        make_takes "$case4" 8000 "${root_patterns[@]}"
        for ((k = 0; k < sessions; ++k)); do
            {
                project_start ""
                for pattern in "${root_patterns[@]}"; do
                    project_items "" "$pattern" $((k + 1)) $((2 * sessions)) 8000
                done
                project_end
            } >"$(printf '%s/Song %03d.rpp' "$case4" "$k")"
        done
        measure "4 --all $sessions sessions" "<=2" "$case4" --kind rpp --all "$case4"
        rm -rf "$case4"
    done
fi

echo
printf '%-22s | %7s | %7s | %6s | %6s | %7s\n' case "scan s" "find s" ratio target "peak MB"
printf '%s\n' "${rows[@]}"
echo "(seconds and ratio: medians of $repetitions alternating pairs)"
echo
printf '%s\n' "${checks[@]}"
if [[ $memory_tool == none ]]; then
    echo "peak MB: n/a (neither GNU time nor python3 found)"
elif [[ $memory_tool == python ]]; then
    echo "peak MB: from python3's rusage (GNU time not found)"
fi
exit 0
