#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# The library and the stand-in platform built against musl, as many gateways
# run it, and a small C framework built with musl-gcc that loads the library,
# sends init and a snooping-on modify, and checks the daemon's file, the
# bridge switches and the daemon under SCHED_RR priority 1. It runs inside
# tervane-host's sandbox, whose fixed paths are private.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
tervane_need "${TERVANE_BASE_PACKAGES[@]}" musl-tools musl-dev

out=$PWD/build/musl
cmake -S . -B "$out" -G Ninja --toolchain cmake/toolchains/x86_64-linux-musl.cmake \
  -DCMAKE_BUILD_TYPE=MinSizeRel -DTERVANE_PLATFORM_LIBS=standins \
  -DTERVANE_BUILD_TESTS=OFF -DTERVANE_BUILD_HOST=OFF -DTERVANE_WERROR=ON >/dev/null
cmake --build "$out" >/dev/null
musl-gcc -std=c99 -Wall -Wextra -Werror -I include -I src tests/musl/framework.c \
  -o "$out/framework" -L"$out/platform" -lhelp
readelf -l "$out/framework" | grep -q 'ld-musl' || { echo "musl: the framework is not musl's"; exit 1; }

# The sandbox comes from the build machine's own tervane-host.
cmake --preset debug >/dev/null
cmake --build --preset debug --target tervane-host >/dev/null
rm -f "$out/host.db"
log=$(build/debug/platform/tervane-host --db "$out/host.db" \
  "sh LD_LIBRARY_PATH=$out/platform $out/framework $out/src/libtervane.so.1")
echo "$log" | grep '^musl framework:'
echo "$log" | grep -q '^  sh exited with 0$' || { echo "musl: the framework failed"; exit 1; }
echo "musl: init, snooping on and SCHED_RR on musl"
