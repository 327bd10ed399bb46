#!/usr/bin/env bash
# Loads the bash completion from SHARE the way bash-completion finds a
# command's completion (through XDG_DATA_DIRS, by the command's name), with
# the programs of BIN on PATH, and checks what Tab offers: the options that
# --help lists, the kinds for --kind, folders for -o, nothing for the values
# of -j and --squares, files for the arguments.
#
#   bash_completion_test.sh SHARE BIN
# shellcheck source-path=SCRIPTDIR
set -uo pipefail
share=$(realpath "$1")
bin=$(realpath "$2")
# shellcheck source=help_options.sh
source "$(dirname "${BASH_SOURCE[0]}")/help_options.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/globetile-completion.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/here/maps" "$work/user-completions"
touch "$work/here/E006N45.AVG"
cd "$work/here" || exit 1

export PATH="$bin:$PATH" XDG_DATA_DIRS="$share" BASH_COMPLETION_USER_DIR="$work/user-completions"
export QT_QPA_PLATFORM=offscreen
# bash-completion is not written for nounset.
set +u
# shellcheck source=/dev/null
source /usr/share/bash-completion/bash_completion

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Prints, one a line and sorted, what Tab offers on a command line of the
# WORDS given as bash splits them, the last being the word under the cursor
# ("--kind=avg," is --kind, = and avg,). Loads the command's completion first,
# as bash does on the first Tab.
offered() {
  local COMP_WORDS=("$@") COMP_CWORD=$(($# - 1)) COMP_LINE="$*" COMP_POINT
  COMP_LINE=${COMP_LINE// = /=}
  COMP_POINT=${#COMP_LINE}
  complete -p "$1" > /dev/null 2>&1 || __load_completion "$1" || return 1
  local registration function
  registration=$(complete -p "$1") || return 1
  function=${registration#*-F }
  function=${function%% *}
  COMPREPLY=()
  # compopt complains outside a real completion; what is offered is all that counts.
  "$function" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2> /dev/null
  if ((${#COMPREPLY[@]} > 0)); then printf '%s\n' "${COMPREPLY[@]}" | sort; fi
}

# expect "WHAT TAB SHOULD OFFER, space-separated" WORD...
expect() {
  local wanted=$1 got
  shift
  got=$(offered "$@" | tr '\n' ' ')
  got=${got% }
  [[ $got == "$wanted" ]] || fail "after '$*' Tab offers '$got', not '$wanted'"
}

# One script serves all three programs and registers them all: each name must
# lead the loader to it by itself.
for program in "${packaged_programs[@]}"; do
  complete -r "${packaged_programs[@]}" 2> /dev/null
  if ! __load_completion "$program"; then
    fail "$program: bash-completion finds no completion in $share"
    continue
  fi
  long_options=$(help_options "$bin/$program" | grep -- '^--' | tr '\n' ' ')
  expect "${long_options% }" "$program" --
done

for tool in globetile-convert globetile-cut; do
  expect "avg max min" "$tool" --kind ""
  expect "avg,max avg,min" "$tool" --kind avg,m
  expect "min,avg min,max" "$tool" --kind = min,
  expect "" "$tool" --kind avg,min,max,
  expect "maps" "$tool" -o ""
  expect "" "$tool" -j ""
  expect "" "$tool" --squares ""
  expect "E006N45.AVG maps" "$tool" ""
  expect "E006N45.AVG" "$tool" E0
done
expect "--format --fuse" globetile-convert --f
expect "gpkg mif" globetile-convert --format ""
expect "gpkg" globetile-convert --format g
expect "" globetile-cut --f
expect "E006N45.AVG maps" globetile ""

if ((failures > 0)); then
  exit 1
fi
echo "bash completion: ${packaged_programs[*]} checked"
