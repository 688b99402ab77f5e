#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# The whole test suite: the lint; Debug and Release builds run by CTest, and
# each test program whole, shuffled and twice; the MIPS (both byte orders),
# ARM and AArch64 builds run by CTest under qemu-user; the install of the
# Release and MIPS builds; the musl build and its C framework; the ABI
# against its baselines; the
# firmware-style build and its consumers; the
# compiler matrix; the footprint report; the suite under sanitizers and
# valgrind; a minute of fuzzing; two minutes of mutants.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
tervane_need "${TERVANE_BASE_PACKAGES[@]}" "${TERVANE_CROSS_PACKAGES[@]}" \
  clang-format-14 clang-tidy-14 valgrind clang-14 libclang-rt-14-dev pkgconf \
  g++-11 g++-12 clang-13 clang-15 clang-16 python3

bash scripts/lint.sh
for preset in debug release "${TERVANE_CROSS_PRESETS[@]}"; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  # Standard input closed, as a framework may run: descriptor 0 is then
  # the next one open() gives.
  ctest --preset "$preset" 0<&-
  # One process for all of a program's tests, in a new order each round:
  # no test may lean on another's leftovers.
  if [ "$preset" = debug ] || [ "$preset" = release ]; then
    for program in tervane_tests tervane_loaded_tests; do
      "build/$preset/tests/$program" --gtest_shuffle --gtest_repeat=2 --gtest_brief=1
    done
  fi
done
bash scripts/musl.sh
bash scripts/abi.sh
bash scripts/install_check.sh release mips
bash scripts/firmware.sh
bash scripts/matrix.sh
bash scripts/footprint.sh
bash scripts/sanitize.sh
bash scripts/fuzz.sh 60
python3 scripts/mutate.py sample --seconds 120
