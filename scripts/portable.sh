#!/usr/bin/env bash
# Builds the engine and its tests without the Linux-only system calls
# (-DGLOBETILE_LINUX_FEATURES=OFF: no O_TMPFILE, so every output file is
# written under a temporary name, as on other systems) and with zlib in
# place of ISA-L, as where Debian has no ISA-L, in build-portable/ and
# runs the engine tests there. Only the engine and what its tests need are
# built, to keep this quick.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build="build-portable"

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DGLOBETILE_LINUX_FEATURES=OFF -DGLOBETILE_WITH_ISAL=OFF \
  -DGLOBETILE_BUILD_GUI=OFF -DGLOBETILE_BUILD_BENCH=OFF -DGLOBETILE_WERROR=ON > /dev/null
cmake --build "$build" --parallel "$(nproc)" --target engine_tests engine_gdaldem_tests
ctest --test-dir "$build/tests/engine" --output-on-failure --parallel "$(nproc)" --timeout 300
