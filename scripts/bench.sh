#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# The speed of each request beside its floor (Release build, in the sandbox).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
tervane_need "${TERVANE_BASE_PACKAGES[@]}" libbenchmark-dev
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
exec build/release/tests/tervane-bench --benchmark_color=false --benchmark_repetitions=7 \
  --benchmark_report_aggregates_only=true "$@"
