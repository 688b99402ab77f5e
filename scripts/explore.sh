#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# The explorer at any depth, two workers for each core (they mostly wait
# on their daemons): every sequence of that many
# requests from every starting state, under every daemon habit and
# environment. Usage: scripts/explore.sh [--depth N] [--start TEXT]
# [--habit TEXT] [--env TEXT]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
tervane_need "${TERVANE_BASE_PACKAGES[@]}"
cmake --preset debug >/dev/null
cmake --build --preset debug --target tervane-explore mcastd >/dev/null
exec build/debug/tests/tervane-explore --workers "$(( $(nproc) * 2 ))" "$@"
