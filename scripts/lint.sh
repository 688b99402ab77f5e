#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# clang-format and clang-tidy over our own code, the licences and the
# layers; fails on any finding. "lint.sh licences" checks the licences
# alone, "lint.sh names" the licences and the naming rule.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
tervane_need "${TERVANE_BASE_PACKAGES[@]}" clang-format-14 clang-tidy-14 reuse
only=${1:-all}
mkdir -p build
mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.h' 'include/*.h' 'platform/*.cpp' \
  'platform/*.h' 'tests/*.cpp' 'tests/*.h')
[ "$only" != all ] || clang-format-14 --dry-run --Werror "${files[@]}"
# Every file has its licence and copyright (REUSE), and every file of ours
# names its licence in its first lines. The tag sits in a variable, so that
# this script holds no second licence statement for REUSE to parse.
reuse lint >build/reuse.log 2>&1 || { cat build/reuse.log; exit 1; }
tag="SPDX-License-Identifier"
unlicensed=$(git ls-files | grep -Ev '^(tests/fuzz/corpus/|abi/|LICENSES?|README.md$|CHANGELOG.md$|docs/[^/]*\.md$|CMakePresets.json$|.gitignore$|.reuse/)' |
  while read -r file; do
    # In the first lines: after Buildroot's five-line banner at the latest.
    head -n 7 "$file" | grep -q "$tag: Apache-2.0" || echo "$file"
  done)
[ -z "$unlicensed" ] || { echo "no SPDX line: $unlicensed"; exit 1; }
[ "$only" != licences ] || { echo "lint: licences clean"; exit 0; }
# No C++ reference crosses a C-linkage function, and only the interface's
# functions carry its prefix.
# shellcheck disable=SC2046
python3 scripts/names_check.py $(git ls-files 'src/*.cpp' 'src/*.h' 'include/*.h')
[ "$only" != names ] || { echo "lint: names clean"; exit 0; }
# The layers: base/ below everything; system/ and log/ on base/ and include/
# alone; config/ on nothing above it. Only system/ calls the operating
# system for the user id, the clock and sleeping.
layer_fault() {  # folder, the folders its includes may name
  git grep -n '#include "' -- "src/$1" | grep -Ev "#include \"($2)/" || true
}
faults=$(layer_fault base 'base|tervane'
  layer_fault system 'base|system|tervane'
  layer_fault log 'base|log|tervane'
  layer_fault config 'base|system|log|config|platform|tervane')
faults+=$(git grep -nE '\b(geteuid|clock_gettime|nanosleep)\(' -- src ':!src/system' || true)
[ -z "$faults" ] || { echo "layering: $faults"; exit 1; }
cmake --preset debug >/dev/null
cmake --build --preset debug
# The largest first: the slowest then do not start last and run alone.
mapfile -t sources < <(printf '%s\n' "${files[@]}" | grep '\.cpp$' | xargs ls -S)
# TERVANE_JOBS: its share of the cores, when it runs beside a build.
run-clang-tidy-14 -p build/debug -quiet -j "${TERVANE_JOBS:-$(nproc)}" \
  -extra-arg=-Wno-unknown-warning-option \
  "${sources[@]/#/$PWD/}" >build/debug/clang-tidy.log 2>&1 || {
  grep -E 'error:|warning:' build/debug/clang-tidy.log | sort -u
  exit 1
}
echo "lint: clean"
