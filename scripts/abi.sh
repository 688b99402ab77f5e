#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# The library's ABI against the committed baselines in abi/:
#   - libabigail's view of the exports (abidw, compared with abidiff) for
#     x86-64 and MIPS, from library-only RelWithDebInfo builds made afresh,
#     without link-time optimisation (which hides the exports' types from
#     abidw), with every export tied to its type;
#   - what it cannot see behind the exported pointers (record sizes and
#     offsets, the arrays' lengths, every named constant of the headers),
#     which the suite's abi_layout_matches_its_baseline checks on every
#     architecture.
# An export added in a node TERVANE_1.N that inherits TERVANE_1.0 is
# compatible; anything else that changes fails.
# Usage: scripts/abi.sh [check|update] [ARCH...] (x86_64 and mips by
# default). update writes the baselines anew and refuses a changed ABI
# under the same soversion.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
tervane_need "${TERVANE_BASE_PACKAGES[@]}" "${TERVANE_MIPS_PACKAGES[@]}" abigail-tools
mode=${1:-check}
shift || true
arches=("$@")
[ "${#arches[@]}" -ne 0 ] || arches=(x86_64 mips)
soversion=$(sed -n 's/^project(libtervane VERSION \([0-9]*\)\..*/\1/p' CMakeLists.txt)
abi_of() {  # arch, nm, then extra configure options: writes build/abi/ARCH/libtervane.abi
  local dir=build/abi/$1 nm=$2
  shift 2
  rm -rf "$dir"
  mkdir -p "$dir"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTERVANE_LTO=OFF \
    -DTERVANE_PLATFORM_LIBS=standins -DTERVANE_BUILD_TESTS=OFF -DTERVANE_BUILD_HOST=OFF \
    "$@" >"$dir/configure.log" 2>&1 || { cat "$dir/configure.log"; return 1; }
  cmake --build "$dir" --target tervane >"$dir/build.log" 2>&1 || { cat "$dir/build.log"; return 1; }
  abidw --no-corpus-path --no-comp-dir-path --drop-undefined-syms \
    --out-file "$dir/libtervane.abi" "$dir/src/libtervane.so.$soversion"
  # Every name the library exports, whichever node holds it.
  local name
  for name in $("$nm" -D --defined-only --format=posix "$dir/src/libtervane.so.$soversion" |
    awk '{print $1}' | grep -v '^TERVANE_' | sed 's/@.*//'); do
    grep -Eq "(var|function)-decl .*elf-symbol-id='$name@@TERVANE_1\.[0-9]+'" \
      "$dir/libtervane.abi" || { echo "abi: $name is not tied to its type"; return 1; }
  done
}

# 0 when current holds what baseline holds, and perhaps more (added
# exports: abidiff reports them, but they break no framework).
compatible() {  # baseline, current
  abidiff --no-added-syms "$1" "$2"
}

status=0
for arch in "${arches[@]}"; do
  options=()
  nm=nm
  if [ "$arch" = mips ]; then
    options=(--toolchain cmake/toolchains/mips-linux-gnu.cmake)
    nm=mips-linux-gnu-nm
  fi
  abi_of "$arch" "$nm" "${options[@]}"
  current=build/abi/$arch/libtervane.abi
  baseline=abi/libtervane-$arch.abi
  if [ "$mode" = update ]; then
    if [ -e "$baseline" ] && ! compatible "$baseline" "$current" >/dev/null &&
      grep -q "soversion $soversion\$" abi/soversion; then
      echo "abi: $arch changed under soversion $soversion: move the soversion first"
      exit 1
    fi
    cp "$current" "$baseline"
    echo "abi: $baseline written"
  elif compatible "$baseline" "$current"; then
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
