#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every benchmark with a target, one after the other: each prints its figures as
# "name  value  target <= T  ok|MISS". A script is added by its line below; it
# takes the build folder (or a program in it) as its first argument.
#
#   bench/e2e/run-all.sh [BUILD_DIR]
#
# ORPHANIX_BENCH_QUICK=1 runs the smaller sizes only (no 1M-file cases).
set -uo pipefail

script_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo_root=$(cd "$script_dir/../.." && pwd)
build=$(cd "${1:-$repo_root/build/ci}" && pwd)
cli=$build/src/cli/orphanix-cli
quick=${ORPHANIX_BENCH_QUICK:-0}
failed=0

run() {
    echo "== $*"
    "$@" || failed=1
}

run "$script_dir/bench-ratios.sh" "$build"
if [[ $quick == 1 ]]; then
    run "$script_dir/scan-sizes.sh" "$cli" 5 "5000 50000"
    run "$script_dir/gui-stall.sh" "$build" 3 100000
else
    run "$script_dir/scan-sizes.sh" "$cli" 5
    run "$script_dir/gui-stall.sh" "$build" 3 1000000
fi
run "$script_dir/scan-ratio.sh" "$cli"
run "$script_dir/copy-ratio.sh" "$cli"
run "$script_dir/move-ratio.sh" "$cli"
if [[ $quick == 1 ]]; then
    run "$script_dir/audit-ratio.sh" "$cli" 3 200 500
else
    run "$script_dir/audit-ratio.sh" "$cli"
fi
exit "$failed"
