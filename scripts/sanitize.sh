#!/usr/bin/env bash
# Builds the engine, the name rules, the command-line tool and every test with
# AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ and runs the
# tests there; the window tests run on Qt's offscreen platform. Undefined
# behaviour, a memory error or a leak in our code fails the test that met it.
# Warnings are not errors here: GCC's sanitizer instrumentation makes it warn
# falsely inside the standard library; the ordinary build checks warnings.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build="build-asan"

# Set for the build too: the test executables run while building, to list
# their tests.
export ASAN_OPTIONS=detect_stack_use_after_return=1:check_initialization_order=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLOBETILE_SANITIZE=ON \
  -DGLOBETILE_BUILD_BENCH=OFF -DGLOBETILE_WERROR=OFF > /dev/null
cmake --build "$build" --parallel "$(nproc)"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600
