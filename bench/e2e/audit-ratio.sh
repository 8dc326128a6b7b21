#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end speed and memory of `orphanix-cli audit --json` against `find ROOT -type
# f -printf '%s\n'` over the same generated tree, in the same run.
#
#   bench/e2e/audit-ratio.sh [ORPHANIX_CLI] [REPETITIONS] [FOLDERS] [FILES_PER_FOLDER]
#
# ORPHANIX_CLI defaults to build/default/src/cli/orphanix-cli below the repository;
# REPETITIONS (default 3) is the number of timed pairs, audit and find taking
# turns after one warm-up pair; the ratio is taken pair by pair and the median
# counts, with the median times beside it. The tree (default 1,000 project
# folders of 1,000 files each: 1,000,000 files) is written by make-audit-tree.py
# below /dev/shm when it exists (else a temporary folder) and removed at exit.
#
# Peak memory comes from GNU time: once for the whole tree, once for a tree of one
# folder alone of the same size. Memory follows the largest folder (one for each
# job scanning at once), not the tree: with --jobs 1 the whole tree's peak is the
# one folder's, and with every core it stays near the jobs' count times that.
#
# Target: audit/find <= 2. It measures and says whether the target was met; the
# exit status is 0 whatever the figures (2 when the binary or a tool is missing).
set -euo pipefail
export LC_ALL=C

script_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo_root=$(cd "$script_dir/../.." && pwd)
cli=${1:-$repo_root/build/default/src/cli/orphanix-cli}
repetitions=${2:-3}
folders=${3:-1000}
files=${4:-1000}
target=2

if [[ ! -x $cli ]]; then
    echo "audit-ratio: no orphanix-cli at $cli (build it, or give its path)" >&2
    exit 2
fi
if ((BASH_VERSINFO[0] < 5)); then
    echo "audit-ratio: needs bash 5 (EPOCHREALTIME)" >&2
    exit 2
fi
if ! /usr/bin/time -f %M true >/dev/null 2>&1; then
    echo "audit-ratio: needs GNU time (Debian package time)" >&2
    exit 2
fi

if [[ -d /dev/shm && -w /dev/shm ]]; then
    work=$(mktemp -d /dev/shm/orphanix-audit.XXXXXX)
else
    work=$(mktemp -d)
fi
trap 'rm -rf "$work"' EXIT

now_us() { echo "${EPOCHREALTIME//[!0-9]/}"; }

echo "audit-ratio: writing $folders folders of $files files below $work" >&2
start=$(now_us)
python3 "$script_dir/make-audit-tree.py" "$work/tree" "$folders" "$files"
python3 "$script_dir/make-audit-tree.py" "$work/one" 1 "$files"
echo "audit-ratio: tree written in $((($(now_us) - start) / 1000)) ms" >&2

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# time_pair: microseconds of one audit, then of one find, on one line.
time_pair() {
    local start audit_us
    start=$(now_us)
    "$cli" audit --json "$work/tree" >"$work/audit.jsonl" || true
    audit_us=$(($(now_us) - start))
    start=$(now_us)
    find "$work/tree" -type f -printf '%s\n' >/dev/null
    echo "$audit_us $(($(now_us) - start))"
}

time_pair >/dev/null
audits=()
finds=()
ratios=()
for ((i = 0; i < repetitions; ++i)); do
    read -r audit_us find_us < <(time_pair)
    audits+=("$audit_us")
    finds+=("$find_us")
    ratios+=("$(awk -v a="$audit_us" -v f="$find_us" 'BEGIN { print a / f }')")
done
median_audit=$(printf '%s\n' "${audits[@]}" | median)
median_find=$(printf '%s\n' "${finds[@]}" | median)
median_ratio=$(printf '%s\n' "${ratios[@]}" | median)

# peak_kb AUDIT_ARGS...: the peak resident size of one audit, in kilobytes.
peak_kb() {
    /usr/bin/time -o "$work/peak" -f %M "$cli" audit --json "$@" >/dev/null || true
    tail -n 1 "$work/peak"
}
tree_kb=$(peak_kb "$work/tree")
serial_kb=$(peak_kb --jobs 1 "$work/tree")
one_kb=$(peak_kb "$work/one")

reported=$(($(wc -l <"$work/audit.jsonl") - 1))
counted=$(awk -F'"other_count":' 'NF > 1 { split($2, a, ","); n += a[1] } END { print n + 0 }' \
    "$work/audit.jsonl")
total_files=$(find "$work/tree" -type f | wc -l)

awk -v a="$median_audit" -v f="$median_find" -v ratio="$median_ratio" -v t="$target" -v tk="$tree_kb" -v sk="$serial_kb" -v ok="$one_kb" \
    -v r="$reported" -v c="$counted" -v n="$total_files" -v j="$(nproc)" 'BEGIN {
    printf "tree: %d files, %d project folders reported, %d other files counted\n", n, r, c
    printf "audit %.3f s, find %.3f s (medians of pairs): ratio %.2f (target <= %s): %s\n", a / 1e6, f / 1e6,
           ratio, t, ratio <= t ? "met" : "NOT met"
    printf "peak memory: whole tree %.1f MB (%d jobs), whole tree --jobs 1 %.1f MB, one folder alone %.1f MB\n",
           tk / 1024, j, sk / 1024, ok / 1024
}'
