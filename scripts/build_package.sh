#!/usr/bin/env bash
# Builds the Debian package build-package/globetile_<version>_amd64.deb from
# the install rules, with the flags Debian builds its own packages with
# (dpkg-buildflags, every hardening feature on), and renders the screenshots
# that its AppStream metadata names into build-package/packaging/screenshots/,
# to be published at GLOBETILE_SCREENSHOT_URL. Prints the package's path last.
# Extra arguments go to CMake's configure step.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build="build-package"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DGLOBETILE_BUILD_TESTS=OFF -DGLOBETILE_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" "$@" > /dev/null
cmake --build "$build" --parallel "$(nproc)" --target all globetile_screenshots
# A package of an earlier version must not be taken for this one.
rm -f "$build"/globetile_*.deb
cmake --build "$build" --target package > /dev/null
ls "$build"/globetile_*.deb
