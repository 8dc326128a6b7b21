#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A session folder of COUNT empty takes and a Reaper project Song.rpp naming one
# take in EVERY (by its name alone).
#
#   bench/e2e/make-scan-folder.sh FOLDER COUNT [EVERY]
set -euo pipefail
export LC_ALL=C
folder=$1
count=$2
every=${3:-5}
patterns=("Take %07d.wav" "Guitar-240929_1306 %07d.wav" "Bass-240929_1306 %07d.wav"
    "Vocals-240929_1311 %07d.wav" "Drums-240929_1306 %07d.wav")
per_pattern=$(((count + ${#patterns[@]} - 1) / ${#patterns[@]}))

mkdir -p "$folder"
for pattern in "${patterns[@]}"; do
    # shellcheck disable=SC2059  # the pattern is ours
    seq 1 "$per_pattern" | awk -v p="$pattern" '{ printf p "\n", $1 }' |
        (cd "$folder" && xargs -r -d "\n" touch)
done
{
    printf '<REAPER_PROJECT 0.1 "7.27/linux-x86_64" 1734537600\n  RECORD_PATH "" ""\n'
    printf '  <TRACK\n    NAME "Takes"\n'
    for pattern in "${patterns[@]}"; do
        seq 1 "$every" "$per_pattern" | awk -v p="$pattern" '{
            printf "    <ITEM\n      POSITION 12.5\n      LENGTH 4.25\n      <SOURCE WAVE\n"
            printf "        FILE \"" p "\"\n      >\n    >\n", $1 }'
    done
    printf '  >\n>\n'
} >"$folder/Song.rpp"
