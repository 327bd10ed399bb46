#!/usr/bin/env bash
# Soak run of globetile-convert: one batch of 5,000 generated tiles of mixed
# kinds and bands, with some bad names and short files among them. Checks that
# every good tile is converted and reported, every bad one is reported on
# standard error, the exit status is 1, and the tool's peak memory is that of
# a batch of 50 tiles, give or take 20 MB. Builds its own release build in
# build-soak/; the tiles and their output are deleted afterwards.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build="build-soak"
tile_count=5000
small_count=50
memory_slack_kb=20480

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DGLOBETILE_BUILD_GUI=OFF \
  -DGLOBETILE_BUILD_TESTS=OFF -DGLOBETILE_BUILD_BENCH=OFF > /dev/null
cmake --build "$build" --parallel "$(nproc)" --target globetile-convert globetile-soak-tiles \
  globetile-peak-memory \
  > /dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/globetile-soak.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/tiles" "$work/out" "$work/out-small"

fail() {
  echo "soak: $*" >&2
  exit 1
}

"$build/globetile-soak-tiles" "$work/tiles" "$tile_count" > "$work/manifest"
mapfile -t tiles < <(cut -f2 "$work/manifest" | sed "s|^|$work/tiles/|")

# Runs the tool on the given tiles into folder $1 and leaves in $work its
# exit status and its peak resident set size in kilobytes.
peak_memory_run() {
  local out=$1
  shift
  local status=0
  "$build/globetile-peak-memory" "$work/peak_kb" "$build/globetile-convert" -q -o "$out" "$@" \
    > "$work/stdout" 2> "$work/stderr" || status=$?
  echo "$status" > "$work/status"
}

peak_memory_run "$work/out-small" "${tiles[@]:0:$small_count}"
small_peak_kb=$(cat "$work/peak_kb")
rm -rf "$work/out-small"

started=$SECONDS
peak_memory_run "$work/out" "${tiles[@]}"
elapsed=$((SECONDS - started))
peak_kb=$(cat "$work/peak_kb")
status=$(cat "$work/status")

[[ $status -eq 1 ]] || fail "exit status $status, expected 1 (some names are bad)"

awk -F'\t' -v dir="$work/tiles/" '$1 != "rejected" { print dir $2 }' "$work/manifest" \
  | sort > "$work/expected_converted"
awk -F'\t' -v dir="$work/tiles/" '$1 == "rejected" { print dir $2 }' "$work/manifest" \
  | sort > "$work/expected_rejected"
awk -F'\t' -v dir="$work/tiles/" '$1 == "short" { print dir $2 }' "$work/manifest" \
  | sort > "$work/expected_short"

sed -n 's/: Processing completed\.  [0-9]* values were transformed into  [0-9]* objects$//p' \
  "$work/stdout" | sort > "$work/reported_converted"
sed -n 's/: Wrong file name pattern$//p' "$work/stderr" | sort > "$work/reported_rejected"
sed -n 's/: Warning: the tile file holds only .*//p' "$work/stderr" | sort > "$work/reported_short"

cmp -s "$work/expected_converted" "$work/reported_converted" \
  || fail "the tiles reported as converted on standard output differ from the good tiles"
[[ $(wc -l < "$work/stdout") -eq $(wc -l < "$work/expected_converted") ]] \
  || fail "standard output holds lines other than completion lines"
cmp -s "$work/expected_rejected" "$work/reported_rejected" \
  || fail "the bad names reported on standard error differ from those generated"
cmp -s "$work/expected_short" "$work/reported_short" \
  || fail "the short tiles warned about differ from those generated"
# Good names at the edges of the earth (E180, N90) follow the pattern only
# leniently and are warned about; every other line is a rejection or a short tile.
lenient=$(grep -c ': Warning: the name does not follow XnnnYmm.AAA strictly' "$work/stderr" || true)
[[ $(wc -l < "$work/stderr") -eq $(($(wc -l < "$work/expected_rejected") + \
  $(wc -l < "$work/expected_short") + lenient)) ]] || fail "unexpected lines on standard error"

awk -F'\t' '$1 != "rejected" { print $3; print $4 }' "$work/manifest" | sort > "$work/expected_files"
find "$work/out" -mindepth 1 -printf '%f\n' | sort > "$work/written_files"
cmp -s "$work/expected_files" "$work/written_files" \
  || fail "the files written are not exactly one pair per good tile"

growth_kb=$((peak_kb - small_peak_kb))
((growth_kb <= memory_slack_kb)) \
  || fail "peak memory grew by ${growth_kb} kB from $small_count to $tile_count tiles"

echo "soak: $tile_count tiles ($(wc -l < "$work/expected_rejected") bad names," \
  "$(wc -l < "$work/expected_short") short) in ${elapsed}s, $(du -sh "$work/out" | cut -f1) written;" \
  "peak memory ${peak_kb} kB (${small_peak_kb} kB for $small_count tiles)"
