#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window's first second at 1M files: `orphanix-gui-stall` opens a Reaper
# project of a generated folder as `orphanix SESSION` does, with a timer probe on
# the main loop, under the offscreen platform (or Xvfb when ORPHANIX_GUI_XVFB=1),
# in turns with `orphanix-cli scan --json` of the same session. Two cases: the
# window up in another folder when the session is opened, and the program started
# with the settings remembering the session's folder (that folder listed first,
# the window made within the measure; the stalls are counted from its first paint,
# the time to which is reported beside them).
#
#   bench/e2e/gui-stall.sh [BUILD_DIR] [ROUNDS] [COUNT]
#
# Targets: the longest stall of the main loop from start to filled lists
# <= 50 ms; the window's time to filled lists <= 1.3x the command line's (median
# of the rounds' ratios). The time from the window's close to the program's end is
# reported beside them. The folder (COUNT files, default 1,000,000) is made below
# /dev/shm when it exists and removed at exit.
set -euo pipefail
export LC_ALL=C

script_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo_root=$(cd "$script_dir/../.." && pwd)
build=$(cd "${1:-$repo_root/build/ci}" && pwd)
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
# The window that is up before the request starts in the (small) work folder; the
# one that starts within the measure remembers the session's folder, saved there
# by the warming run's close.
fresh=$work/fresh.ini
remembering=$work/remembering.ini

# run_window [--from-start] SETTINGS: one run of the probe.
run_window() {
    local args=("$folder/Song.rpp" "${@: -1}")
    (($# > 1)) && args=("$1" "${args[@]}")
    if [[ ${ORPHANIX_GUI_XVFB:-0} == 1 ]]; then
        (cd "$work" && xvfb-run -a "$probe" "${args[@]}")
    else
        (cd "$work" && QT_QPA_PLATFORM=offscreen "$probe" "${args[@]}")
    fi
}

figure() { awk -v k="$1" '$1 == k { print $2 }' <<<"$2"; }

run_window "$remembering" >/dev/null 2>&1 || true # warms the caches, remembers the folder
"$cli" scan --json "$folder" Song.rpp >/dev/null || true
declare -A stalls ratios quits
shown=""
for ((round = 0; round < rounds; ++round)); do
    for case in opened started; do
        if [[ $case == opened ]]; then
            rm -f "$fresh"
            output=$(run_window "$fresh" 2>/dev/null)
        else
            output=$(run_window --from-start "$remembering" 2>/dev/null)
        fi
        cli_us=$(time_us "$cli" scan --json "$folder" Song.rpp)
        stalls[$case]+=" $(figure longest_stall_ms "$output")"
        ratios[$case]+=" $(ratio "$(($(figure fill_ms "$output") * 1000))" "$cli_us")"
        quits[$case]+=" $(figure quit_ms "$output")"
        [[ $case == started ]] && shown+=" $(figure shown_ms "$output")"
    done
done
label="$((count / 1000))k files"
((count >= 1000000)) && label="$((count / 1000000))M files"
for case in opened started; do
    name="window"
    [[ $case == started ]] && name="window from start"
    # shellcheck disable=SC2086 # the figures are words
    report "$name longest stall ms, $label" "$(median ${stalls[$case]})" 50
    # shellcheck disable=SC2086
    report "$name fill/cli, $label" "$(median ${ratios[$case]})" 1.3
    # shellcheck disable=SC2086
    echo "gui-stall: $name: quit ms $(median ${quits[$case]}), stalls${stalls[$case]}" >&2
    # shellcheck disable=SC2086
    [[ $case == started ]] && echo "gui-stall: $name: shown after ms $(median $shown)" >&2
done
echo "gui-stall: $(awk '$1 == "used" || $1 == "other" { printf "%s %s  ", $1, $2 }' <<<"$output")" >&2
exit 0
