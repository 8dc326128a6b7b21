# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers the end-to-end benchmarks share; sourced, not run.

# require_cli NAME CLI: exits 2 unless CLI is an executable program.
require_cli() {
    if [[ ! -x $2 ]]; then
        echo "$1: no orphanix-cli at $2 (build it, or give its path)" >&2
        exit 2
    fi
    if ((BASH_VERSINFO[0] < 5)); then
        echo "$1: needs bash 5 (EPOCHREALTIME)" >&2
        exit 2
    fi
}

now_us() { echo "${EPOCHREALTIME//[!0-9]/}"; }

# time_us COMMAND...: the wall time of one run in microseconds, output discarded.
time_us() {
    local start
    start=$(now_us)
    "$@" >/dev/null 2>&1 || true
    echo $(($(now_us) - start))
}

# ratio A B: A/B, or nothing when either is missing.
ratio() {
    [[ -n $1 && -n $2 ]] && awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b }'
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# peak_kb COMMAND...: the peak resident size of one run in kilobytes (GNU time).
peak_kb() {
    local report
    report=$(mktemp)
    /usr/bin/time -o "$report" -f %M "$@" >/dev/null 2>&1 || true
    tail -n 1 "$report"
    rm -f "$report"
}

# report NAME VALUE TARGET: one figure against its upper bound.
report() {
    awk -v n="$1" -v v="${2:-n/a}" -v t="$3" 'BEGIN {
        ok = v != "n/a" && v + 0 <= t + 0
        printf "%-40s %10s  target <= %-6s %s\n", n, v, t, ok ? "ok" : "MISS" }'
}
