#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# The library and the stand-in platform built against musl, as many gateways
# run it: on x86-64, and on 32-bit MIPS (little-endian: Debian has musl for
# mipsel) under qemu-user. A small C framework built against the same musl
# loads the library, sends a request of each operation and checks each
# status, the daemon's file, the bridge switches and the daemon. It runs
# inside tervane-host's sandbox, whose fixed paths are private.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
tervane_need "${TERVANE_BASE_PACKAGES[@]}" musl-tools musl-dev musl-dev:mipsel \
  g++-mipsel-linux-gnu qemu-user

# The sandbox comes from the build machine's own tervane-host.
cmake --preset debug >/dev/null
cmake --build --preset debug --target tervane-host >/dev/null

musl_check() {  # name, toolchain, C compiler and flags (a word list), runner (may be empty)
  local name=$1 toolchain=$2 cc=$3 runner=$4
  local out=$PWD/build/musl-$name
  cmake -S . -B "$out" -G Ninja --toolchain "$toolchain" \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DTERVANE_PLATFORM_LIBS=standins \
    -DTERVANE_BUILD_TESTS=OFF -DTERVANE_BUILD_HOST=OFF -DTERVANE_WERROR=ON >/dev/null
  cmake --build "$out" >/dev/null
  # shellcheck disable=SC2086 # the compiler and its flags, as words
  $cc -std=c99 -Wall -Wextra -Werror -I include -I src tests/musl/framework.c \
    -o "$out/framework" -L"$out/platform" -lhelp
  readelf -l "$out/framework" | grep -q 'ld-musl' ||
    { echo "musl $name: the framework is not musl's"; exit 1; }
  rm -f "$out/host.db"
  local log
  log=$(build/debug/platform/tervane-host --db "$out/host.db" \
    "sh LD_LIBRARY_PATH=$out/platform $runner $out/framework $out/src/libtervane.so.1")
  echo "$log" | grep '^musl framework:' | sed "s/^musl framework:/musl $name:/"
  echo "$log" | grep -q '^  sh exited with 0$' || { echo "musl $name: the framework failed"; exit 1; }
}

musl_check x86_64 cmake/toolchains/x86_64-linux-musl.cmake musl-gcc ""
musl_check mipsel cmake/toolchains/mipsel-linux-musl.cmake \
  "mipsel-linux-gnu-gcc -specs /usr/lib/mipsel-linux-musl/musl-gcc.specs" "qemu-mipsel -L /"
echo "musl: every operation on musl, x86-64 and MIPS"
