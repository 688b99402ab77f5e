#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# The main job: builds the library and the stand-in framework, then runs the
# demo scenario in a private sandbox, from a fresh database.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
tervane_need "${TERVANE_BASE_PACKAGES[@]}"
cmake --preset debug >/dev/null
cmake --build --preset debug
mkdir -p build/demo
rm -f build/demo/tervane-host.db
exec build/debug/platform/tervane-host --db build/demo/tervane-host.db \
  --scenario scripts/demo.scenario
