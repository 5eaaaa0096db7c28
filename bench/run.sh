#!/usr/bin/env bash
# Runs the benchmarks of a build: bash bench/run.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
bench="$build/bench/sql_select_bench"
if [[ ! -x $bench ]]; then
  echo "bench: $bench is missing; build first (cmake --build $build)" >&2
  exit 1
fi
command -v sqlite3 >/dev/null || { echo "bench: the sqlite3 shell is missing (scripts/setup.sh installs it)" >&2; exit 1; }
"$bench"
echo
bash "$(dirname "$0")/ward_bench.sh" "$build"
