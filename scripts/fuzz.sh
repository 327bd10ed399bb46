#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for a
# bounded time on a copy of its seed corpus in fuzz/corpus/, so the repository
# is not written to. Fails when a target finds a crash, undefined behaviour, a
# memory error or a broken invariant; the input that did it is kept in
# build-fuzz/findings/. Seconds per target: FUZZ_SECONDS (default 45).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build="build-fuzz"
seconds=${FUZZ_SECONDS:-45}
targets=(tile_names colour_table conversion conversion_files globe10)
# Both conversion targets read the same inputs, of any length up to a whole
# tile from the start: 5 choice bytes and the widest grid, the discrete
# kind's 121 x 121 nodes (29,282 bytes), with a few bytes past it.
whole_tiles="-max_len=29300 -len_control=0"
declare -A corpus_of=([conversion_files]=conversion)
declare -A options_of=([conversion]=$whole_tiles [conversion_files]=$whole_tiles)

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGLOBETILE_BUILD_GUI=OFF -DGLOBETILE_BUILD_TESTS=OFF -DGLOBETILE_BUILD_BENCH=OFF \
  -DGLOBETILE_BUILD_FUZZERS=ON -DGLOBETILE_WERROR=ON > /dev/null
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]/%/_fuzzer}"

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
findings="$build/findings"
mkdir -p "$findings"
failed=()
for target in "${targets[@]}"; do
  corpus=$(mktemp -d "${TMPDIR:-/tmp}/globetile-fuzz-$target.XXXXXX")
  cp fuzz/corpus/"${corpus_of[$target]:-$target}"/* "$corpus"/
  echo "fuzz: $target for ${seconds}s"
  # shellcheck disable=SC2086 # the options are words apart
  if ! "$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 \
    ${options_of[$target]:-} -artifact_prefix="$findings/$target-" -print_final_stats=1 \
    "$corpus" > "$findings/$target.log" 2>&1; then
    failed+=("$target")
    tail -n 40 "$findings/$target.log" >&2
  fi
  grep -E '^Done [0-9]+ runs|average_exec_per_sec' "$findings/$target.log" || true
  rm -rf "$corpus"
done

if ((${#failed[@]} > 0)); then
  echo "fuzz: failed: ${failed[*]} (inputs in $findings/)" >&2
  exit 1
fi
