#!/usr/bin/env bash
# Installs what is missing, builds GlobeTile and opens its main window.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/prepare.sh

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "No display to open the window on; converting a sample tile with globetile-convert instead."
  sample=build/sample
  mkdir -p "$sample/out"
  build/globetile-sample-tile "$sample/E006N45.AVG"
  build/globetile-convert --fuse -o "$sample/out" "$sample/E006N45.AVG"
  written=("$sample/out"/*)
  echo "Written: ${written[*]##*/} "
  exit 0
fi
exec build/globetile
