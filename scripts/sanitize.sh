#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# The whole suite under AddressSanitizer (with its leak checker) and
# UndefinedBehaviorSanitizer, then once under valgrind.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
tervane_need "${TERVANE_BASE_PACKAGES[@]}" valgrind

echo "== asan"
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan -LE explore

echo "== valgrind"
cmake --preset debug >/dev/null
cmake --build --preset debug
# The small-stack test reads its painted stack below the stack pointer,
# which valgrind rightly reports; it runs in every other build.
for program in tervane_tests tervane_loaded_tests; do
  valgrind --vgdb=no --error-exitcode=1 --leak-check=full \
    --errors-for-leak-kinds=definite,indirect -q \
    "build/debug/tests/$program" --gtest_filter=-SmallStack.*:SmallStackMeasure.* --gtest_brief=1
done
