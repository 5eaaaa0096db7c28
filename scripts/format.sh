#!/usr/bin/env bash
# Formats the project's own C++ with .clang-format; `--check` changes nothing
# and fails on the first file that is not formatted (what `make test` runs).
set -euo pipefail
cd "$(dirname "$0")/.."

clang_format=${CLANG_FORMAT:-clang-format-14}
mode=(-i)
if [[ ${1:-} == --check ]]; then mode=(--dry-run --Werror); fi

# Tracked and new files alike; build outputs are ignored by git, the
# SQLite amalgamation is not ours.
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.hpp' '*.h' \
  ':!:third_party/' | sort -u)
existing=()
for f in "${files[@]}"; do [[ -f $f ]] && existing+=("$f"); done  # not yet deleted in the index
"$clang_format" "${mode[@]}" -- "${existing[@]}"
