#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from what clang-format makes
# of it, and names the files.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

unformatted=()
while IFS= read -r file; do
  clang-format --dry-run -Werror "$file" > /dev/null 2>&1 || unformatted+=("$file")
done < <(git ls-files '*.cpp' '*.h' '*.h.in')

if ((${#unformatted[@]} > 0)); then
  echo "Not clang-formatted (run clang-format -i on them):"
  printf '  %s\n' "${unformatted[@]}"
  exit 1
fi
