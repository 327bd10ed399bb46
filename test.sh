#!/usr/bin/env bash
# Installs what is missing, builds GlobeTile with warnings as errors and runs
# every test: the code's format, the layers of the includes, the suites under
# CTest, the window tests that need a window manager under Xvfb and openbox,
# the engine's suite built without the Linux-only calls, then the same suites
# under AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz targets for
# a bounded time, and the soak run of globetile-convert.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
# A folder of its own, so that warnings as errors stay out of the user's build;
# QGIS for the check that a GeoPackage opens in it as the preview shows it,
# which the tests alone need (it is large).
GLOBETILE_EXTRA_PACKAGES="python3-qgis" GLOBETILE_BUILD_DIR=build-test \
  scripts/prepare.sh -DGLOBETILE_WERROR=ON
scripts/check_format.sh
scripts/check_layers.sh
ctest --test-dir build-test --output-on-failure --parallel "$(nproc)" --timeout 300
GLOBETILE_BUILD_DIR=build-test scripts/window_manager_tests.sh
scripts/portable.sh
scripts/sanitize.sh
scripts/fuzz.sh
scripts/soak.sh
scripts/package_check.sh
