#!/usr/bin/env bash
# The whole test suite: the lint, then Debug and Release builds, each built
# and run by CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
tervane_need "${TERVANE_BASE_PACKAGES[@]}"
bash scripts/lint.sh
for preset in debug release; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
