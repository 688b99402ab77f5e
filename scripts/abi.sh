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
#     from tests/abi/layout.c built for the same target, against
#     abi/layout-lp64.txt or -ilp32.txt (the suite's
#     abi_layout_matches_its_baseline checks the same on every architecture);
#   - the version node of every export: one of the baseline keeps its node,
#     and one it lacks sits in a node the baseline has none of.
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

# "NAME NODE" for each export of an abidw file.
exports_of() {  # abi file
  sed -n "s/.*<elf-symbol name='\([^']*\)'.* version='\([^']*\)'.*/\1 \2/p" "$1" | sort -u
}

# 0 when every export of the baseline keeps its node and every new one sits
# in a node that the baseline does not have: a released node is closed.
nodes_kept() {  # baseline, current
  local name node old released
  released=$(exports_of "$1" | awk '{print $2}' | sort -u)
  while read -r name node; do
    old=$(exports_of "$1" | awk -v n="$name" '$1 == n {print $2}')
    if [ -n "$old" ] && [ "$old" != "$node" ]; then
      echo "abi: $name moved from node $old to $node"
      return 1
    elif [ -z "$old" ] && grep -qxF "$node" <<<"$released"; then
      echo "abi: $name is added to the released node $node: give it a node of its own"
      return 1
    fi
  done < <(exports_of "$2")
}

# The layout program for the library's target, run, against the baseline of
# its pointer width; on a difference the layout is left in DIR/layout.txt.
layout_of() {  # arch, width, compiler, emulator...
  local dir=build/abi/$1 width=$2 cc=$3
  shift 3
  rm -f "$dir/layout.txt"
  "$cc" -std=c99 -Wall -Werror -Iinclude -o "$dir/layout" tests/abi/layout.c
  cmake "-DEMULATOR=$(IFS=';'; echo "$*")" "-DLAYOUT=$dir/layout" \
    "-DLIBRARY=$dir/src/libtervane.so.$soversion" "-DNM=$nm" "-DSOVERSION=$soversion" \
    "-DBASELINE=abi/layout-$width.txt" "-DOUT=$dir/layout.txt" -P tests/abi_layout_check.cmake
}

status=0
for arch in "${arches[@]}"; do
  options=()
  nm=nm
  cc=cc
  width=lp64
  emulator=()
  if [ "$arch" = mips ]; then
    options=(--toolchain cmake/toolchains/mips-linux-gnu.cmake)
    nm=mips-linux-gnu-nm
    cc=mips-linux-gnu-gcc
    width=ilp32
    emulator=(qemu-mips -L /usr/mips-linux-gnu)
  fi
  abi_of "$arch" "$nm" "${options[@]}"
  current=build/abi/$arch/libtervane.abi
  baseline=abi/libtervane-$arch.abi
  if [ "$mode" = update ]; then
    if [ -e "$baseline" ] && grep -q "soversion $soversion\$" abi/soversion &&
      ! { compatible "$baseline" "$current" && nodes_kept "$baseline" "$current"; } >/dev/null; then
      echo "abi: $arch changed under soversion $soversion: move the soversion first"
      exit 1
    fi
    cp "$current" "$baseline"
    echo "abi: $baseline written"
    if ! layout_of "$arch" "$width" "$cc" "${emulator[@]}" >/dev/null 2>&1; then
      layout=build/abi/$arch/layout.txt
      [ -e "$layout" ] || { echo "abi: the layout program failed for $arch"; exit 1; }
      if grep -q "soversion $soversion\$" "abi/layout-$width.txt"; then
        echo "abi: the layout changed under soversion $soversion: move the soversion first"
        exit 1
      fi
      cp "$layout" "abi/layout-$width.txt"
      echo "abi: abi/layout-$width.txt written"
    fi
  elif compatible "$baseline" "$current" && nodes_kept "$baseline" "$current" &&
    layout_of "$arch" "$width" "$cc" "${emulator[@]}"; then
    echo "abi: $arch as in $baseline and abi/layout-$width.txt"
  else
    echo "abi: $arch differs from its baseline"
    status=1
  fi
done
if [ "$mode" = update ]; then
  echo "soversion $soversion" >abi/soversion
fi
exit $status
