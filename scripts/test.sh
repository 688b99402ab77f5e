#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The whole test suite: the lint; Debug and Release builds run by CTest; the
# MIPS (both byte orders), ARM and AArch64 builds run by CTest under
# qemu-user; the install of the Release and MIPS builds; the
# firmware-style build and its consumers; the compiler matrix; the
# footprint report; the suite under sanitizers and valgrind; a minute of
# fuzzing.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
tervane_need "${TERVANE_BASE_PACKAGES[@]}" "${TERVANE_CROSS_PACKAGES[@]}" \
  clang-format-14 clang-tidy-14 valgrind clang-14 libclang-rt-14-dev pkgconf \
  g++-11 g++-12 clang-13 clang-15 clang-16

bash scripts/lint.sh
for preset in debug release "${TERVANE_CROSS_PRESETS[@]}"; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
bash scripts/install_check.sh release mips
bash scripts/firmware.sh
bash scripts/matrix.sh
bash scripts/footprint.sh
bash scripts/sanitize.sh
bash scripts/fuzz.sh 60
