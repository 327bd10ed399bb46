#!/usr/bin/env bash
# Runs the window tests that depend on a window manager on an X server of
# their own (Xvfb, 1024 x 768) with openbox: once at the layouts' scale, and
# the placement tests again with QT_SCALE_FACTOR=2. Where Xvfb or openbox is
# missing or does not start, says so and skips: the suites under CTest have
# run the same windows on Qt's offscreen platform.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build=${GLOBETILE_BUILD_DIR:-build-test}
tests=$build/tests/app/app_tests

skip() {
  echo "window manager tests skipped: $1"
  exit 0
}

for program in Xvfb openbox xprop; do
  command -v "$program" > /dev/null || skip "$program is not installed"
done
[[ -x $tests ]] || skip "$tests is not built"

display=
for number in $(seq 91 140); do
  if [[ ! -e /tmp/.X$number-lock && ! -e /tmp/.X11-unix/X$number ]]; then
    display=:$number
    break
  fi
done
[[ -n $display ]] || skip "no free X display number"

scratch=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  wait 2> /dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# Waits up to five seconds for the command to succeed.
wait_for() {
  for _ in $(seq 50); do
    if "$@" > /dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  return 1
}

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp > "$scratch/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=$display
wait_for xprop -root || skip "Xvfb did not start ($(tail -n 1 "$scratch/xvfb.log"))"

HOME=$scratch openbox > "$scratch/openbox.log" 2>&1 &
pids+=($!)
# A window manager announces itself on the root window.
wait_for xprop -root -notype _NET_SUPPORTING_WM_CHECK ||
  skip "openbox did not start ($(tail -n 1 "$scratch/openbox.log"))"
wait_for bash -c "xprop -root -notype _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" ||
  skip "openbox did not start ($(tail -n 1 "$scratch/openbox.log"))"

export QT_QPA_PLATFORM=xcb GLOBETILE_WINDOW_MANAGER=openbox
"$tests" --gtest_brief=1 --gtest_filter='Globe10WalkTest.*:WindowKeysTest.*:EveryHandOver/DoubleClickTest.*:EveryKindOfControl/FocusOutlineTest.*:EveryWindow/EnterTest.*:EveryWindow/EscapeTest.*:WindowManager*'
QT_SCALE_FACTOR=2 "$tests" --gtest_brief=1 --gtest_filter='WindowManager*:ScaledWindowsTest.*'
