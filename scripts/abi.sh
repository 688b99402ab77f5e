#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# The library's ABI against the committed baselines in abi/:
#   - libabigail's view of the exports (abidw, compared with abidiff) for
#     x86-64 and MIPS, from library-only RelWithDebInfo builds;
#   - what it cannot see behind the exported pointers (record sizes and
#     offsets, the arrays' lengths), which the suite's
#     abi_layout_matches_its_baseline checks on every architecture.
# Usage: scripts/abi.sh [check|update]. update writes the baselines anew and
# refuses a changed ABI under the same soversion.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
tervane_need "${TERVANE_BASE_PACKAGES[@]}" "${TERVANE_MIPS_PACKAGES[@]}" abigail-tools
mode=${1:-check}
soversion=$(sed -n 's/^project(libtervane VERSION \([0-9]*\)\..*/\1/p' CMakeLists.txt)

abi_of() {  # name, then extra configure options; prints the ABI file
  local dir=build/abi/$1
  shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTERVANE_PLATFORM_LIBS=standins -DTERVANE_BUILD_TESTS=OFF -DTERVANE_BUILD_HOST=OFF \
    "$@" >/dev/null
  cmake --build "$dir" --target tervane >/dev/null
  abidw --no-corpus-path --no-comp-dir-path --drop-undefined-syms \
    --out-file "$dir/libtervane.abi" "$dir/src/libtervane.so.1"
  echo "$dir/libtervane.abi"
}

status=0
for arch in x86_64 mips; do
  options=()
  [ "$arch" = mips ] && options=(--toolchain cmake/toolchains/mips-linux-gnu.cmake)
  current=$(abi_of "$arch" "${options[@]}")
  baseline=abi/libtervane-$arch.abi
  if [ "$mode" = update ]; then
    if [ -e "$baseline" ] && ! abidiff "$baseline" "$current" >/dev/null &&
      grep -q "soversion $soversion\$" abi/soversion; then
      echo "abi: $arch changed under soversion $soversion: move the soversion first"
      exit 1
    fi
    cp "$current" "$baseline"
    echo "abi: $baseline written"
  elif abidiff "$baseline" "$current"; then
    echo "abi: $arch as in $baseline"
  else
    echo "abi: $arch differs from $baseline"
    status=1
  fi
done
if [ "$mode" = update ]; then
  for width in lp64:debug ilp32:mips; do
    layout=build/${width#*:}/tests/layout-${width%%:*}.txt
    [ -e "$layout" ] || { echo "abi: run the ${width#*:} suite first for $layout"; exit 1; }
    if ! cmp -s "$layout" "abi/layout-${width%%:*}.txt" && grep -q "soversion $soversion\$" \
      "abi/layout-${width%%:*}.txt"; then
      echo "abi: the layout changed under soversion $soversion: move the soversion first"
      exit 1
    fi
    cp "$layout" "abi/layout-${width%%:*}.txt"
  done
  echo "soversion $soversion" >abi/soversion
fi
exit $status
