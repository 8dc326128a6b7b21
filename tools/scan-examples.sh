#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the scan report (both lists, captions, status line) of each demo session
# of a folder, as the main window would show it after a click on the session.
set -euo pipefail
cli=$1
folder=$2
shopt -s nullglob
for session in "$folder"/*.{ses,sesx,xml,rpp,veg}; do
  echo "== $(basename "$session")"
  "$cli" scan --text "$folder" "$(basename "$session")"
  echo
done
