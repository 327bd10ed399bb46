#!/usr/bin/env bash
# Installs what is missing, builds GlobeTile with warnings as errors and runs
# every test.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/prepare.sh -DGLOBETILE_WERROR=ON
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 300
