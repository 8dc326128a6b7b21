#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The scan at every size: `orphanix-cli scan --json` of a Reaper project against
# `find FOLDER -type f -printf '%s\n'` and against the lower-bound program
# (lower-bound.c: read the session, getdents64 the folder, one fstatat a file),
# in the same run, at 5k, 50k, 300k and 1M files, on tmpfs and on the disk.
#
#   bench/e2e/scan-sizes.sh [ORPHANIX_CLI] [ROUNDS] [SIZES]
#
# ROUNDS (default 5; at least 15 up to 50k files) rounds of scan, find and lower
# bound in turn; each ratio is the median of the rounds' ratios. SIZES defaults
# to "5000 50000 300000 1000000". Peak memory is the median of as many more scans
# under GNU time, in bytes a file after the session's own size and the program's
# own floor (the median peak of 15 scans of a folder that holds only an empty
# project). The project names every fifth file. Folders are made below
# /dev/shm (tmpfs) and below $ORPHANIX_DISK_TMP (default /var/tmp, a disk when
# /var/tmp is one), and removed at exit; ORPHANIX_SIZES_NO_TMPFS=1 leaves tmpfs
# out (a tmpfs without inodes for a million files).
#
# Targets: scan/find <= 1.3, scan/lower bound <= 2, peak <= 250 bytes a file.
# Prints one line a figure: name, value, target, ok or MISS. Exit status 0
# whatever the figures (2 when a tool is missing).
set -euo pipefail
export LC_ALL=C

script_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo_root=$(cd "$script_dir/../.." && pwd)
cli=${1:-$repo_root/build/ci/src/cli/orphanix-cli}
rounds=${2:-5}
sizes=${3:-5000 50000 300000 1000000}
# shellcheck source=bench/e2e/common.sh
source "$script_dir/common.sh"

require_cli scan-sizes "$cli"
work_root=$(mktemp -d)
trap 'rm -rf "$work_root" "${places[@]:-}"' EXIT
lower_bound=$work_root/lower-bound
cc -O2 -o "$lower_bound" "$script_dir/lower-bound.c"

# One run's peak varies by some 100 KB with where the program's mappings fall,
# 20 bytes a file at 5k: each peak is the median of a few runs.
median_peak_kb() {
    local runs=$1 peaks=() run
    shift
    for ((run = 0; run < runs; ++run)); do
        peaks+=("$(peak_kb "$@")")
    done
    median "${peaks[@]}"
}

floor_folder=$work_root/floor
"$script_dir/make-scan-folder.sh" "$floor_folder" 0 5
# A run of a small folder takes milliseconds, and its noise (the machine's, the
# mappings') is as wide as the margins: such folders get at least this many
# rounds and peak runs, and so does the floor.
small_rounds=15
rounds_for() { ((${1} <= 50000 && rounds < small_rounds)) && echo "$small_rounds" || echo "$rounds"; }
floor_kb=$(median_peak_kb "$small_rounds" "$cli" scan --json "$floor_folder" Song.rpp)

places=()
[[ -z ${ORPHANIX_SIZES_NO_TMPFS:-} && -d /dev/shm && -w /dev/shm ]] && places+=("$(mktemp -d /dev/shm/orphanix-sizes.XXXXXX)")
disk_parent=${ORPHANIX_DISK_TMP:-/var/tmp}
if [[ $(stat -f -c %T "$disk_parent") != tmpfs ]]; then
    places+=("$(mktemp -d "$disk_parent/orphanix-sizes.XXXXXX")")
fi

place_name() { [[ $(stat -f -c %T "$1") == tmpfs ]] && echo tmpfs || echo disk; }
short_count() { ((${1} >= 1000000)) && echo "$((${1} / 1000000))M" || echo "$((${1} / 1000))k"; }

for place in "${places[@]}"; do
    where=$(place_name "$place")
    for count in $sizes; do
        folder=$place/f$count
        "$script_dir/make-scan-folder.sh" "$folder" "$count" 5
        session_bytes=$(stat -c %s "$folder/Song.rpp")
        label="$where $(short_count "$count")"
        # One unmeasured run of each warms the caches alike.
        "$cli" scan --json "$folder" Song.rpp >/dev/null || true
        find "$folder" -type f -printf '%s\n' >/dev/null
        "$lower_bound" "$folder" Song.rpp >/dev/null
        these_rounds=$(rounds_for "$count")
        by_find=()
        by_bound=()
        for ((round = 0; round < these_rounds; ++round)); do
            scan_us=$(time_us "$cli" scan --json "$folder" Song.rpp)
            find_us=$(time_us find "$folder" -type f -printf '%s\n')
            bound_us=$(time_us "$lower_bound" "$folder" Song.rpp)
            by_find+=("$(ratio "$scan_us" "$find_us")")
            by_bound+=("$(ratio "$scan_us" "$bound_us")")
        done
        report "scan/find $label" "$(median "${by_find[@]}")" 1.3
        report "scan/lower-bound $label" "$(median "${by_bound[@]}")" 2
        kb=$(median_peak_kb "$these_rounds" "$cli" scan --json "$folder" Song.rpp)
        per_file=$(awk -v kb="$kb" -v floor="$floor_kb" -v s="$session_bytes" -v n="$count" \
            'BEGIN { printf "%.0f", ((kb - floor) * 1024 - s) / n }')
        report "scan bytes/file $label" "$per_file" 250
        rm -rf "$folder"
    done
done
exit 0
