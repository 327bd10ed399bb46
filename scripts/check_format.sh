#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from what clang-format makes
# of it, or a shell script draws a finding from shellcheck, and names the
# files.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

unformatted=()
while IFS= read -r file; do
  clang-format --dry-run -Werror "$file" > /dev/null 2>&1 || unformatted+=("$file")
done < <(git ls-files '*.cpp' '*.h' '*.h.in')

failed=0
if ((${#unformatted[@]} > 0)); then
  echo "Not clang-formatted (run clang-format -i on them):"
  printf '  %s\n' "${unformatted[@]}"
  failed=1
fi

# Every script the repository runs: those named *.sh, those with a shell's
# first line, and the bash completion, which bash sources.
mapfile -t scripts < <(
  {
    git ls-files '*.sh'
    git grep -l -I -E '^#!(/usr/bin/env (ba)?sh|/bin/(ba)?sh)' -- ':!*.sh'
  } | sort -u
)
if ! shellcheck "${scripts[@]}" || ! shellcheck --shell=bash packaging/bash-completion/globetile; then
  echo "shellcheck found the above in the scripts"
  failed=1
fi
exit "$failed"
