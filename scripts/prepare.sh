#!/usr/bin/env bash
# Installs the Debian packages the build needs when any is missing, and
# those GLOBETILE_EXTRA_PACKAGES names (test.sh's, which only the tests
# need), then configures and builds GlobeTile in build/, or in the folder that
# GLOBETILE_BUILD_DIR names. Quick when all is already there. Extra arguments
# go to CMake's configure step.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

packages=(
  cmake g++ make
  qt6-base-dev zlib1g-dev libisal-dev libpng-dev libsqlite3-dev
  libgtest-dev libgmock-dev
  gdal-bin python3-gdal
  clang libclang-rt-14-dev clang-format
  dpkg-dev file librsvg2-bin fonts-liberation2 man-db bash-completion
  lintian desktop-file-utils appstream shellcheck
  xvfb openbox x11-utils
)
read -r -a extra <<< "${GLOBETILE_EXTRA_PACKAGES:-}"
packages+=("${extra[@]}")

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} > 0)); then
  echo "Installing: ${missing[*]}"
  sudo=()
  if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

build=${GLOBETILE_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release "$@" > /dev/null
cmake --build "$build" --parallel "$(nproc)"
