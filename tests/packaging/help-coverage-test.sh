#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every command and option that a program's --help names is in its manual page and
# in its bash completion, so that a new one cannot be left out of either: the
# options of `orphanix-cli --help` and of each command's own help, and those of
# `orphanix --help`. The completion is run as bash runs it, and must offer
# session files and folders, not other files.
#
# Usage: help-coverage-test.sh MAN-DIR COMPLETION-DIR EXAMPLES-DIR ORPHANIX-CLI [ORPHANIX]
set -uo pipefail

man_dir=$(cd "$1" && pwd)
completion_dir=$(cd "$2" && pwd)
examples=$(cd "$3" && pwd)
cli=$4
gui=${5:-}

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The long options a help text names; "--opt=value" in prose is not one.
options_of() {
    grep -oE -- '--[a-z][a-z0-9-]*=?' | grep -v '=$' | sort -u
}

# A manual page's text with roff's escaped hyphens made plain.
man_text() {
    sed 's/\\-/-/g' "$1"
}

# The section of a manual page that documents one command (".SS "name ...").
man_section() {
    man_text "$1" | sed -n "/^\\.SS \"$2 /,/^\\.S[SH] /p"
}

# What the completion offers for the words given, the last one being completed.
completion() {
    local script=$1
    shift
    bash -c 'source "$1"; shift
             COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
             "$(complete -p "$1" | sed "s/.*-F \([^ ]*\) .*/\1/")"
             printf "%s\n" "${COMPREPLY[@]}"' _ "$script" "$@" | sort -u
}

# Each of `names` is in `within`, or a failure naming `what`.
require_all() {
    local what=$1 names=$2 within=$3 name
    for name in $names; do
        if ! grep -qxF -- "$name" <<<"$within"; then
            fail "$what: $name missing"
        fi
    done
}

check_page_renders() {
    if command -v man >/dev/null; then
        local warnings
        warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
            man --warnings -E UTF-8 -l -Tutf8 -Z "$1" 2>&1 >/dev/null)
        [[ -z $warnings ]] || fail "$(basename "$1") does not render cleanly: $warnings"
    fi
}

# ---- orphanix-cli ----
cli_page=$man_dir/orphanix-cli.1
cli_completion=$completion_dir/orphanix-cli
check_page_renders "$cli_page"
top_help=$("$cli" --help) || fail "orphanix-cli --help failed"
commands=$(sed -n 's/^orphanix-cli \([a-z][a-z-]*\) .*/\1/p' <<<"$top_help" | sort -u)
[[ -n $commands ]] || fail "no commands found in orphanix-cli --help"

page_options=$(man_text "$cli_page" | options_of)
require_all "orphanix-cli(1), options of orphanix-cli --help" \
    "$(options_of <<<"$top_help")" "$page_options"
require_all "completion of orphanix-cli's commands" "$commands --help --version" \
    "$(completion "$cli_completion" orphanix-cli "")"

for command in $commands; do
    help=$("$cli" "$command" --help) || fail "orphanix-cli $command --help failed"
    [[ -n $help ]] || fail "orphanix-cli $command --help printed nothing"
    section=$(man_section "$cli_page" "$command")
    [[ -n $section ]] || fail "orphanix-cli(1) has no section for $command"
    # --help itself is documented once, under OPTIONS.
    require_all "orphanix-cli(1), section $command" \
        "$(options_of <<<"$help" | grep -vx -- --help)" "$(options_of <<<"$section")"
    require_all "completion of orphanix-cli $command" "$(options_of <<<"$help")" \
        "$(completion "$cli_completion" orphanix-cli "$command" --)"
done

# Operands: folders and session files of the five kinds, nothing else.
offered=$(cd "$examples" && completion "$cli_completion" orphanix-cli scan D | tr '\n' ' ')
wanted="Demo.rpp Demo.ses Demo.sesx Demo.veg Demo.xml Demo_Recorded "
[[ $offered == "$wanted" ]] || fail "completion of scan D: \"$offered\", not \"$wanted\""
offered=$(cd "$examples" && completion "$cli_completion" orphanix-cli move --to S | tr '\n' ' ')
[[ $offered == "Song_Recorded " ]] || fail "completion of --to S: \"$offered\""

# ---- orphanix ----
if [[ -n $gui ]]; then
    gui_page=$man_dir/orphanix.1
    check_page_renders "$gui_page"
    gui_help=$("$gui" --help) || fail "orphanix --help failed"
    gui_options=$(options_of <<<"$gui_help")
    [[ -n $gui_options ]] || fail "no options found in orphanix --help"
    require_all "orphanix(1)" "$gui_options" "$(man_text "$gui_page" | options_of)"
    require_all "completion of orphanix" "$gui_options" \
        "$(completion "$completion_dir/orphanix" orphanix --)"
fi

if ((failures > 0)); then
    echo "$failures failure(s)"
    exit 1
fi
echo "ok: every option of the help is in the manual pages and the completion"
