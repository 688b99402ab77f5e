#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# The whole test suite: the lint; the Debug, Release, MIPS (both byte
# orders), ARM, AArch64 and sanitized builds; their suites under CTest (the
# cross ones under qemu-user), with standard input closed; the Debug and
# Release test programs whole, shuffled and twice; the suite under valgrind;
# the install of the Release and MIPS builds; the musl build and its C
# framework; the ABI against its baselines; the firmware-style build and its
# consumers; the compiler matrix; the footprint report; a minute of fuzzing
# beside the suites; two minutes of mutants.
#
# Builds run one after another, each on half the cores while the lint
# runs on the other half and on every core once it has ended, so that no
# more compilers run than there are cores. The suites and the fuzzers,
# which spend their time waiting on daemons, then run side by side with the
# kit's checks in two lanes of half the cores each. Each step's output is
# in build/test-logs/.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
# Everything at once, before any step runs beside another.
tervane_need "${TERVANE_BASE_PACKAGES[@]}" "${TERVANE_CROSS_PACKAGES[@]}" \
  clang-format-14 clang-tidy-14 valgrind clang-14 libclang-rt-14-dev pkgconf \
  g++-11 g++-12 clang-13 clang-15 clang-16 python3 reuse abigail-tools musl-tools musl-dev \
  musl-dev:mipsel git make rsync

logs=build/test-logs
rm -rf "$logs"
mkdir -p "$logs"
began=$SECONDS

. scripts/steps.sh

# The lint reads the Debug build's compile commands; it then shares the
# cores with the other builds.
presets=(debug release "${TERVANE_CROSS_PRESETS[@]}" asan)
half=$(( $(nproc) / 2 > 1 ? $(nproc) / 2 : 1 ))
timed "build debug" bash -c "cmake --preset debug >/dev/null && cmake --build --preset debug"
side_by_side "lint|TERVANE_JOBS=$half bash scripts/lint.sh"
# The fuzzers too, so that their minute later starts at once. A build that
# starts once the lint has ended takes every core.
for preset in "${presets[@]:1}" fuzz; do
  cores=$half
  ! grep -q '^== lint: .* s, exit' "$logs/lint.log" || cores=$(nproc)
  timed "build $preset" bash -c "cmake --preset $preset >/dev/null &&
    CMAKE_BUILD_PARALLEL_LEVEL=$cores cmake --build --preset $preset"
done
timed lint side_by_side_wait

# Each suite's tests share the cores with the others'.
jobs=$(( $(nproc) / 4 > 2 ? $(nproc) / 4 : 2 ))
suites=()
for preset in "${presets[@]}"; do
  # Standard input closed, as a framework may run: descriptor 0 is then
  # the next one open() gives.
  suites+=("ctest-$preset|ctest --preset $preset -j $jobs -LE explore 0<&-")
done
suites+=("explore|ctest --preset debug -L explore --output-on-failure")
# One process for all of a program's tests, in an order of its own: no test
# may lean on another's leftovers. Two such rounds, side by side, each with
# its own seed.
for preset in debug release; do
  for program in tervane_tests tervane_loaded_tests; do
    for seed in 1 2; do
      suites+=("shuffled-$preset-$program-$seed|build/$preset/tests/$program --gtest_shuffle --gtest_random_seed=$((RANDOM % 9999 * 2 + seed)) --gtest_brief=1")
    done
  done
done
# The whole suite under valgrind, in three shards side by side. The
# small-stack test reads its painted stack below the stack pointer, which
# valgrind rightly reports; it runs in every other build.
for program in tervane_tests tervane_loaded_tests; do
  for shard in 0 1 2; do
    suites+=("valgrind-$program-$shard|GTEST_TOTAL_SHARDS=3 GTEST_SHARD_INDEX=$shard valgrind --vgdb=no --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite,indirect -q build/debug/tests/$program --gtest_filter=-SmallStack.*:SmallStackMeasure.* --gtest_brief=1")
  done
done
# The kit's checks in two lanes beside the suites, each lane's steps one
# after another on half the cores; the fuzz minute beside them too (its
# request fuzzer, like the suites, mostly waits on daemons).
kit="export CMAKE_BUILD_PARALLEL_LEVEL=$half TERVANE_JOBS=$half; . scripts/steps.sh; kit_steps"
side_by_side "${suites[@]}" \
  "kit-1|$kit kit_check.sh matrix.sh musl.sh abi.sh 'install_check.sh release mips' footprint.sh" \
  "kit-2|$kit firmware.sh recipes.sh 'mutate.py prepare'" \
  "fuzz|bash scripts/fuzz.sh 60"
timed "suites, kit and fuzz" side_by_side_wait

timed mutants python3 scripts/mutate.py sample --seconds 120
echo "== the test command passed in $((SECONDS - began)) s"
