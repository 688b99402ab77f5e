#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# Both fuzzers for a bounded time (seconds, default 60), side by side on
# every core of the machine in libFuzzer's fork mode: the request fuzzer,
# with real stand-in daemons, from the seed corpus in tests/fuzz/corpus,
# and the exported writer's. New inputs go to build/fuzz/corpus-NAME, a
# failing one to build/fuzz/crash-*. Prints the runs and runs per second of
# each, and fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
tervane_need "${TERVANE_BASE_PACKAGES[@]}" clang-14 libclang-rt-14-dev
seconds=${1:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
cd build/fuzz
mkdir -p corpus-request corpus-writer tmp-request tmp-writer
cores=$(nproc)
writer_jobs=$(( cores / 4 > 0 ? cores / 4 : 1 ))
request_jobs=$(( cores - writer_jobs > 0 ? cores - writer_jobs : 1 ))

# libFuzzer keeps its own scratch files in TMPDIR, named by a pid that both
# sandboxes share; the sandbox hides /tmp.
fuzz() {  # name, jobs, corpus folders
  local name=$1 jobs=$2
  shift 2
  TMPDIR=$PWD/tmp-$name "tests/tervane-fuzz-$name" -fork="$jobs" -max_total_time="$seconds" \
    -artifact_prefix="$PWD/" "$@" >"fuzz-$name.log" 2>&1
}
fuzz request "$request_jobs" corpus-request ../../tests/fuzz/corpus &
request=$!
fuzz writer "$writer_jobs" corpus-writer &
writer=$!
status=0
wait "$request" || status=1
wait "$writer" || status=1

total=0
for name in request writer; do
  # The last status line of fork mode's parent: "#RUNS: cov: ... time: SECONDSs".
  last=$(grep -E '^#[0-9]+: ' "fuzz-$name.log" | tail -n 1)
  runs=$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$last")
  took=$(sed -E 's/.* time: ([0-9]+)s.*/\1/' <<<"$last")
  runs=${runs:-0}
  took=${took:-$seconds}
  total=$((total + runs))
  echo "fuzz $name: $runs runs in ${took} s on $( [ "$name" = request ] && echo "$request_jobs" || echo "$writer_jobs") cores, $((runs / (took > 0 ? took : 1))) runs/s"
done
echo "fuzz: $total runs in all, $cores cores"
if [ "$status" -ne 0 ]; then
  grep -h -B2 -A8 'invariant broken\|ERROR' fuzz-*.log | head -n 60
  ls -1 crash-* 2>/dev/null || true
  exit 1
fi
