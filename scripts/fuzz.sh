#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The request fuzzer for a bounded time (seconds, default 60), starting from
# the seed corpus in tests/fuzz/corpus. New inputs go to build/fuzz/corpus,
# a failing one to build/fuzz/crash-*.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
tervane_need "${TERVANE_BASE_PACKAGES[@]}" clang-14 libclang-rt-14-dev
seconds=${1:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
mkdir -p build/fuzz/corpus build/fuzz/tmp
cd build/fuzz
# libFuzzer keeps its own scratch files in TMPDIR; the sandbox hides /tmp.
TMPDIR=$PWD/tmp exec tests/tervane-fuzz -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix="$PWD/" corpus ../../tests/fuzz/corpus
