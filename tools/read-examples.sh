#!/usr/bin/env bash
# Prints what orphanix-cli read finds in each demo session of a folder.
set -euo pipefail
cli=$1
folder=$2
shopt -s nullglob
for session in "$folder"/*.{ses,sesx,xml,rpp,veg}; do
  echo "== $(basename "$session")"
  "$cli" read "$session"
done
