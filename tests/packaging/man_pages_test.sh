#!/usr/bin/env bash
# Checks the manual pages in SHARE/man/man1 against the programs in BIN: each
# renders without a warning from man or groff (as lintian renders it), gives
# whatis and apropos a NAME line, carries the program's version, and
# documents exactly the options that the program's --help lists.
#
#   man_pages_test.sh SHARE BIN
# shellcheck source-path=SCRIPTDIR
set -euo pipefail
share=$1
bin=$2
# shellcheck source=help_options.sh
source "$(dirname "${BASH_SOURCE[0]}")/help_options.sh"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The options that the tags of the OPTIONS section name, one a line, sorted.
page_options() {
  zcat "$1" | awk '
    /^\.SH/ { in_options = ($0 ~ /^\.SH "?OPTIONS"?$/); next }
    in_options && tag {
      gsub(/\\-/, "-"); gsub(/[",]/, " ")
      for (i = 1; i <= NF; i++) if ($i ~ /^-/) print $i
      tag = 0; next
    }
    in_options && /^\.TP/ { tag = 1 }' | sort -u
}

check_page() {
  local program=$1
  local page=$share/man/man1/$program.1.gz
  if [[ ! -f $page ]]; then
    fail "$program: no manual page $page"
    return
  fi

  local warnings
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 > /dev/null)
  [[ -z $warnings ]] || fail "$program: man warns: $warnings"

  lexgrog "$page" | grep -q ": \"$program - " ||
    fail "$program: whatis finds no \"$program - ...\" NAME line"

  local page_version program_version
  page_version=$(zcat "$page" | sed -n 's/^\.TH .*"GlobeTile \([^"]*\)".*/\1/p')
  program_version=$(QT_QPA_PLATFORM=offscreen "$bin/$program" --version)
  [[ $program_version == "$program $page_version" ]] ||
    fail "$program: the page is of version '$page_version', the program says '$program_version'"

  local difference
  difference=$(diff <(help_options "$bin/$program") <(page_options "$page")) ||
    fail "$program: options of --help (<) and of the page (>) differ:"$'\n'"$difference"
}

for program in "${packaged_programs[@]}"; do
  check_page "$program"
done
if ((failures > 0)); then
  exit 1
fi
echo "man pages: ${packaged_programs[*]} checked"
