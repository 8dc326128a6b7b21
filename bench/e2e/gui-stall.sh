#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window's first second at 1M files: `orphanix-gui-stall` opens a Reaper
# project of a generated folder as `orphanix SESSION` does, with a timer probe on
# the main loop, under the offscreen platform (or Xvfb when ORPHANIX_GUI_XVFB=1),
# in turns with `orphanix-cli scan --json` of the same session.
#
#   bench/e2e/gui-stall.sh [BUILD_DIR] [ROUNDS] [COUNT]
#
# Targets: the longest stall of the main loop from start to filled lists
# <= 50 ms; the window's time to filled lists <= 1.3x the command line's (median
# of the rounds' ratios). The folder (COUNT files, default 1,000,000) is made
# below /dev/shm when it exists and removed at exit.
set -euo pipefail
export LC_ALL=C

script_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo_root=$(cd "$script_dir/../.." && pwd)
build=${1:-$repo_root/build/ci}
rounds=${2:-3}
count=${3:-1000000}
# shellcheck source=bench/e2e/common.sh
source "$script_dir/common.sh"

cli=$build/src/cli/orphanix-cli
probe=$build/bench/orphanix-gui-stall
require_cli gui-stall "$cli"
if [[ ! -x $probe ]]; then
    echo "gui-stall: no orphanix-gui-stall at $probe" >&2
    exit 2
fi
parent=/dev/shm
[[ -d $parent && -w $parent ]] || parent=${TMPDIR:-/tmp}
work=$(mktemp -d "$parent/orphanix-gui-stall.XXXXXX")
trap 'rm -rf "$work"' EXIT
folder=$work/folder
"$script_dir/make-scan-folder.sh" "$folder" "$count" 5

run_window() {
    if [[ ${ORPHANIX_GUI_XVFB:-0} == 1 ]]; then
        xvfb-run -a "$probe" "$folder/Song.rpp" "$work/settings.ini"
    else
        QT_QPA_PLATFORM=offscreen "$probe" "$folder/Song.rpp" "$work/settings.ini"
    fi
}

run_window >/dev/null 2>&1 || true # warms the caches
"$cli" scan --json "$folder" Song.rpp >/dev/null || true
stalls=()
ratios=()
for ((round = 0; round < rounds; ++round)); do
    output=$(run_window 2>/dev/null)
    fill_ms=$(awk '$1 == "fill_ms" { print $2 }' <<<"$output")
    stalls+=("$(awk '$1 == "longest_stall_ms" { print $2 }' <<<"$output")")
    cli_us=$(time_us "$cli" scan --json "$folder" Song.rpp)
    ratios+=("$(ratio "$((fill_ms * 1000))" "$cli_us")")
done
label="$((count / 1000))k files"
((count >= 1000000)) && label="$((count / 1000000))M files"
report "window longest stall ms, $label" "$(median "${stalls[@]}")" 50
report "window fill/cli, $label" "$(median "${ratios[@]}")" 1.3
echo "gui-stall: $(awk '$1 == "used" || $1 == "other" { printf "%s %s  ", $1, $2 }' <<<"$output")" >&2
exit 0
