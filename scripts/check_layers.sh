#!/usr/bin/env bash
# Fails when a source file includes a header of a folder that stands above its
# own: each folder may include its own headers and those of the folders below
# it, never those beside or above it. Includes name their folder from the
# project's root ("engine/tile/tile_grid.h"), which is what this reads.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# From the bottom up; folders on one line stand beside each other.
layers=(
  "engine/files engine/seams"
  "engine/tile engine/streams"
  "engine/colour"
  "engine/output"
  "engine/merge"
  "engine/mif engine/gpkg engine/globe10 engine/preview"
  "engine/shapes"
  "engine/pass"
  "platform"
  "window_kit"
  "selection"
  "app cli"
)

declare -A level
for index in "${!layers[@]}"; do
  for folder in ${layers[$index]}; do level[$folder]=$index; done
done

# The folder of a path among the layered ones, or nothing.
folder_of() {
  local path=$1 folder
  for folder in "${!level[@]}"; do
    if [[ $path == "$folder/"* ]]; then
      echo "$folder"
      return
    fi
  done
}

violations=0
while IFS= read -r file; do
  own=$(folder_of "$file")
  [[ -n $own ]] || continue
  while IFS= read -r header; do
    other=$(folder_of "$header")
    [[ -n $other && $other != "$own" ]] || continue
    if ((level[$other] >= level[$own])); then
      echo "$file includes $header: $other does not stand below $own"
      violations=$((violations + 1))
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(git ls-files '*.cpp' '*.h' '*.h.in')

if ((violations > 0)); then
  echo "$violations includes run against the layers"
  exit 1
fi
