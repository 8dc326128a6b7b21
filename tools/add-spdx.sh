#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the licence's SPDX line at the top of each source file that lacks it:
# "// SPDX-License-Identifier: ..." in C++ files, "# SPDX-License-Identifier: ..."
# in shell, Python and CMake files and scripts known by their "#!" line, after the "#!" line where there is one (and
# after a Python coding line, which must stay among the first two). A file that
# has the line already is left as it is, so the script can run again at any time.
#
# Usage: tools/add-spdx.sh [--check] [FILE...]
#   FILE...   the files to do (default: every such file that git tracks)
#   --check   change nothing; list the files that lack the line, exit 1 if any do
set -euo pipefail

readonly identifier="SPDX-License-Identifier: GPL-3.0-or-later"

# The comment marker of a file's kind; fails for a kind the script does not know.
comment_marker() {
    case $(basename "$1") in
        *.cpp | *.h | *.hpp | *.cc) echo "//" ;;
        *.sh | *.bash | *.py | *.cmake | CMakeLists.txt) echo "#" ;;
        *)
            # A script without an extension, known by its "#!" line.
            head -n 1 "$1" | grep -qE '^#!.*(sh|python3?)( |$)' || return 1
            echo "#"
            ;;
    esac
}

has_identifier() {
    head -n 5 "$1" | grep -q "SPDX-License-Identifier:"
}

# How many of the file's first lines must stay in front: a "#!" line, then a
# Python coding line.
kept_lines() {
    local file=$1 kept=0 line
    while IFS= read -r line || [[ -n $line ]]; do
        if ((kept == 0)) && [[ $line == '#!'* ]]; then
            kept=1
        elif ((kept < 2)) && [[ $file == *.py && $line =~ ^#.*coding[:=] ]]; then
            kept=$((kept + 1))
            break
        else
            break
        fi
    done <"$file"
    echo "$kept"
}

add_identifier() {
    local file=$1 marker kept temporary
    marker=$(comment_marker "$file") || {
        echo "add-spdx: $file: not a kind of file it knows; left alone" >&2
        return 0
    }
    has_identifier "$file" && return 0
    kept=$(kept_lines "$file")
    temporary=$(mktemp "$file.spdx.XXXXXX")
    {
        if ((kept > 0)); then
            # Ended with LF even where the file is that one line without one.
            sed -n "1,${kept}p" "$file" | sed '$a\'
        fi
        printf '%s %s\n' "$marker" "$identifier"
        tail -n "+$((kept + 1))" "$file"
    } >"$temporary"
    chmod --reference="$file" "$temporary"
    mv "$temporary" "$file"
    echo "add-spdx: $file"
}

check=false
if [[ ${1:-} == --check ]]; then
    check=true
    shift
fi
if (($# > 0)); then
    files=("$@")
else
    cd "$(git rev-parse --show-toplevel)"
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.hpp' '*.cc' '*.sh' '*.bash' '*.py' \
        '*.cmake' 'CMakeLists.txt' '*/CMakeLists.txt' '.ci/*')
fi

missing=0
for file in "${files[@]}"; do
    [[ -f $file ]] || continue
    if $check; then
        if comment_marker "$file" >/dev/null && ! has_identifier "$file"; then
            echo "$file"
            missing=$((missing + 1))
        fi
    else
        add_identifier "$file"
    fi
done
if $check && ((missing > 0)); then
    exit 1
fi
