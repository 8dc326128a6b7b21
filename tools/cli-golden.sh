#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Pins the command line's output: runs a fixed set of orphanix-cli commands over
# session folders and records, for each command, its command line, exit code,
# standard output and standard error, byte for byte. Absolute paths of the folder
# and of the script's own temporary folder are written as @FOLDER@ and @TMP@, so
# that records taken in different places compare equal. Every command leaves the
# folder as it was (moves are dry runs; copies go to a temporary folder); the run
# fails when a folder's names, sizes, times or contents changed all the same.
#
# Usage:
#   tools/cli-golden.sh run CLI OUTDIR FOLDER...
#       record into OUTDIR (made when missing; its old records removed), one file per command
#   tools/cli-golden.sh compare OLD_CLI NEW_CLI FOLDER...
#       record both programs and print the unified diff; exit 0 only when equal
#   tools/cli-golden.sh check CLI EXPECTED FOLDER...
#       record CLI and print the diff against the records in EXPECTED
#
# The records of the demo sessions are kept in tests/cli/golden/examples and the
# test CliGoldenExamples checks them. Regenerate them with
#   tools/cli-golden.sh run build/ci/src/cli/orphanix-cli tests/cli/golden/examples examples
# only for a change that is meant to alter the output, and review the diff: the
# output's existing fields and texts stay as they are, new fields are only added.
set -euo pipefail

usage() {
    sed -n '11,17p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

# The session files of a folder, one per line: "KIND/NAME", KIND empty where the
# extension tells it. Reaper's and Vegas's backups are read as their kind.
session_files() {
    local name lower
    while IFS= read -r -d '' name; do
        lower=${name,,}
        case $lower in
            *.ses | *.sesx | *.xml | *.rpp | *.veg) printf '/%s\n' "$name" ;;
            *.rpp-bak) printf 'rpp/%s\n' "$name" ;;
            *.veg.bak) printf 'veg/%s\n' "$name" ;;
        esac
    done < <(find "$1" -mindepth 1 -maxdepth 1 -type f -printf '%f\0' | LC_ALL=C sort -z)
}

first_sub_folder() {
    find "$1" -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | LC_ALL=C sort | head -n 1
}

# Names, sizes, times, modes and contents of everything under a folder.
folder_state() {
    (cd "$1" && find . -printf '%p %y %s %T@ %m\n' | LC_ALL=C sort &&
        find . -type f -print0 | LC_ALL=C sort -z | xargs -0r sha256sum)
}

# Writes the record of one command. Globals: cli, outdir, work, folder (absolute
# path of the current folder, may be empty).
record() {
    local name=$1
    shift
    local file
    file=$outdir/$(printf '%s' "$name" | tr -c 'A-Za-z0-9._@+=-' '_').txt
    if [[ -e $file ]]; then
        echo "cli-golden: two commands record into $file" >&2
        exit 2
    fi
    local code=0
    (cd "$work/cwd" && exec env -i PATH=/usr/bin:/bin LC_ALL=C.UTF-8 LANG=C.UTF-8 TZ=UTC \
        HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
        XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache" \
        XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen \
        "$cli" "$@" >"$work/stdout" 2>"$work/stderr" </dev/null) || code=$?
    {
        printf '$ orphanix-cli'
        (($# == 0)) || printf ' %q' "$@"
        printf '\nexit %d\n' "$code"
        section stdout
        section stderr
    } | placeholders >"$file"
}

# A captured stream, marked when it does not end with a line break.
section() {
    printf -- '--- %s\n' "$1"
    cat "$work/$1"
    if [[ -s $work/$1 && $(tail -c 1 "$work/$1" | wc -l) -eq 0 ]]; then
        printf '\n\\ no line break at the end\n'
    fi
}

placeholders() {
    GOLDEN_FOLDER=$folder GOLDEN_TMP=$work perl -pe '
        s/\Q$ENV{GOLDEN_FOLDER}\E/\@FOLDER\@/g if length $ENV{GOLDEN_FOLDER};
        s/\Q$ENV{GOLDEN_TMP}\E/\@TMP\@/g;'
}

# A folder under the temporary folder, empty.
fresh_folder() {
    rm -rf "${work:?}/$1"
    mkdir -p "$work/$1"
    printf '%s' "$work/$1"
}

# Help texts and command lines that cannot run, none tied to a folder.
record_general() {
    folder=
    record cli__no-arguments
    record cli__--help --help
    record cli__help help
    local command
    for command in read scan move copy; do
        record "cli__${command}_--help" "$command" --help
    done
    record cli__unknown-command frobnicate
    record cli__scan_no-folder scan --all
    record cli__read_no-file read
    record cli__scan_missing-folder scan --all --kind rpp "$work/missing"
    record cli__scan_missing-session scan "$work/missing/Song.rpp"
}

# Every command over one session file of the folder.
record_session() {
    local base=$1 kind=$2 session=$3 sub=$4
    local group=${base}__$session
    local -a kind_option=()
    [[ -z $kind ]] || kind_option=(--kind "$kind")
    local -a on=("${kind_option[@]}" "$folder" "$session")
    local target
    target=$(fresh_folder target)

    record "$group"__scan scan "${on[@]}"
    local options
    for options in --all --trim-folders --keep-peaks "--media-type 1" \
        "--media-type 0 --keep-peaks" --subfolder "--all --subfolder" --text "--text --all" \
        "--text --subfolder --keep-peaks"; do
        # shellcheck disable=SC2086 # the options are words
        record "${group}__scan_${options// /_}" scan $options "${on[@]}"
    done
    if [[ -n $sub ]]; then
        record "$group"__scan_--subfolder-folder scan --subfolder \
            --subfolder-folder "$folder/$sub" "${on[@]}"
    fi
    record "$group"__scan_session-path scan "${kind_option[@]}" "$folder/$session"
    record "$group"__read read "${kind_option[@]}" "$folder/$session"

    local -a move=(move --dry-run --to "$target" "${on[@]}")
    record "$group"__move_--select_all "${move[@]}" --select all
    record "$group"__move_--select_all_--json "${move[@]}" --select all --json
    record "$group"__move_--select_all_--store-in-subfolder "${move[@]}" --select all \
        --store-in-subfolder
    record "$group"__move_--select_all_--exclude_wav "${move[@]}" --select all --exclude '*.wav'
    record "$group"__move_--select_wav "${move[@]}" --select '*.WAV'
    record "$group"__move_no-select "${move[@]}"
    record "$group"__move_--all_--subfolder "${move[@]}" --select all --all --subfolder

    record "$group"__copy copy --to "$(fresh_folder copied)" "${on[@]}"
    record "$group"__copy_--json copy --json --to "$(fresh_folder copied)" "${on[@]}"
}

record_folder() {
    folder=$(cd "$1" && pwd -P)
    local base sub kind session first=
    base=$(basename "$folder")
    sub=$(first_sub_folder "$folder")
    local before
    before=$(folder_state "$folder")

    for kind in ses sesx xml rpp veg; do
        record "${base}__scan_--all_--kind_$kind" scan --all --kind "$kind" "$folder"
    done
    while IFS=/ read -r kind session; do
        [[ -n $first ]] || first=$session
        record_session "$base" "$kind" "$session" "$sub"
    done < <(session_files "$folder")

    record "$base"__scan_no-session scan "$folder"
    record "$base"__scan_unknown-option scan --bogus --all --kind rpp "$folder"
    record "$base"__scan_--media-type_99 scan --media-type 99 --all --kind rpp "$folder"
    record "$base"__scan_--kind_bogus scan --all --kind bogus "$folder"
    record "$base"__scan_missing-session scan "$folder" Missing.rpp
    if [[ -n $first ]]; then
        record "$base"__move_no-to move --dry-run --select all "$folder" "$first"
        record "$base"__copy_no-to copy "$folder" "$first"
        record "$base"__copy_--dry-run copy --dry-run --to "$(fresh_folder copied)" \
            "$folder" "$first"
    fi

    if [[ $(folder_state "$folder") != "$before" ]]; then
        echo "cli-golden: the commands changed the folder $folder" >&2
        exit 1
    fi
}

# Records every command over the folders into an empty OUTDIR.
run_matrix() {
    cli=$(realpath "$1")
    outdir=$2
    shift 2
    local folder_argument
    for folder_argument in "$@"; do
        [[ -d $folder_argument ]] || {
            echo "cli-golden: not a folder: $folder_argument" >&2
            exit 2
        }
    done
    mkdir -p "$outdir"
    outdir=$(cd "$outdir" && pwd -P)
    find "$outdir" -mindepth 1 -maxdepth 1 -name '*.txt' -delete
    work=$(mktemp -d "${TMPDIR:-/tmp}/cli-golden.XXXXXX")
    work=$(cd "$work" && pwd -P)
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/cwd" "$work/home" "$work/runtime"
    chmod 700 "$work/runtime"

    record_general
    for folder_argument in "$@"; do
        record_folder "$folder_argument"
    done
}

# Runs the matrix in a subshell of its own (its own temporary folder and trap).
run_into() {
    (run_matrix "$@")
}

(($# >= 1)) || usage
command=$1
shift
case $command in
    run)
        (($# >= 3)) || usage
        run_matrix "$@"
        ;;
    compare)
        (($# >= 3)) || usage
        old=$1 new=$2
        shift 2
        records=$(mktemp -d "${TMPDIR:-/tmp}/cli-golden-compare.XXXXXX")
        trap 'rm -rf "$records"' EXIT
        run_into "$old" "$records/old" "$@"
        run_into "$new" "$records/new" "$@"
        (cd "$records" && diff -ru old new)
        ;;
    check)
        (($# >= 3)) || usage
        cli_argument=$1 expected=$2
        shift 2
        records=$(mktemp -d "${TMPDIR:-/tmp}/cli-golden-check.XXXXXX")
        trap 'rm -rf "$records"' EXIT
        run_into "$cli_argument" "$records/actual" "$@"
        diff -ru "$expected" "$records/actual"
        ;;
    *) usage ;;
esac
