#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# Installs each named build under a scratch DESTDIR and checks what landed:
# the library with its soname and links, the public headers, pkg-config and
# the CMake package.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
for preset in "$@"; do
  dest="build/$preset/install-check"
  rm -rf "$dest"
  DESTDIR="$PWD/$dest" cmake --install "build/$preset" --prefix /usr >/dev/null
  libdir=$(dirname "$(find "$dest" -name libtervane.so.1 | head -n1)")
  tools=
  [ "$preset" = release ] || tools=$(tervane_triple "$preset")-
  for file in "$libdir/libtervane.so" "$libdir/libtervane.so.1" "$libdir/pkgconfig/tervane.pc" \
    "$dest/usr/include/tervane/tervane.h" "$dest/usr/include/tervane/records.h" \
    "$dest/usr/include/tervane/objlist.h" "$dest/usr/include/tervane/mcast_config.h" \
    "$libdir/cmake/tervane/tervaneConfig.cmake" "$libdir/cmake/tervane/tervaneConfigVersion.cmake" \
    "$libdir/cmake/tervane/tervaneTargets.cmake"; do
    [ -e "$file" ] || { echo "install $preset: $file missing"; exit 1; }
  done
  "${tools}readelf" -d "$libdir/libtervane.so.1" | grep -q 'Library soname: \[libtervane.so.1\]' ||
    { echo "install $preset: no soname libtervane.so.1"; exit 1; }
  if "${tools}readelf" -d "$libdir/libtervane.so.1" | grep -Eq 'RPATH|RUNPATH'; then
    echo "install $preset: the installed library keeps a build path"
    exit 1
  fi
  grep -qx 'prefix=/usr' "$libdir/pkgconfig/tervane.pc" ||
    { echo "install $preset: tervane.pc does not name the install's prefix"; exit 1; }
  echo "install $preset: $(cd "$dest" && find . -type f -o -type l | sort | tr '\n' ' ')"
done
