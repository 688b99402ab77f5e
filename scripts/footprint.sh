#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# Footprint of the shipped library, for the host's Release build and each
# gateway architecture's MinSizeRel build: stripped size, NEEDED entries, exports, and the stack and heap
# of each operation. Fails on an unexpected export or NEEDED entry, on heap
# use by the library itself, on an operation outgrowing 16 KiB of stack, or
# when the MIPS library's stripped size (the MinSizeRel build a firmware
# ships, linked with relro) passes 40 KiB. "footprint.sh PRESET..." reports those presets alone.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
tervane_need "${TERVANE_BASE_PACKAGES[@]}" "${TERVANE_CROSS_PACKAGES[@]}"

status=0
sizes=()
presets=("$@")
[ "${#presets[@]}" -gt 0 ] || presets=(release "${TERVANE_CROSS_PRESETS[@]}")
for preset in "${presets[@]}"; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target tervane tervane-footprint >/dev/null
  if [ "$preset" = release ]; then
    tools=
    run=()
  else
    triple=$(tervane_triple "$preset")
    tools=$triple-
    run=("qemu-${triple%%-*}" -L "/usr/$triple")
  fi
  lib=$(readlink -f "build/$preset/src/libtervane.so")
  stripped="build/$preset/libtervane.stripped.so"
  "${tools}strip" --strip-all -o "$stripped" "$lib"
  size=$(stat -c %s "$stripped")
  sizes+=("$preset $size")
  echo "== $preset: $(basename "$lib"), $("${tools}readelf" -h "$lib" | sed -n 's/ *Machine: *//p')"
  echo "stripped size: $size bytes ($(( (size + 1023) / 1024 )) KiB)"
  echo "NEEDED:  $("${tools}readelf" -d "$lib" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p' | tr '\n' ' ')"
  echo "exports: $("${tools}nm" -D --defined-only --format=posix "$lib" | cut -d' ' -f1 | tr '\n' ' ')"
  cmake -DLIBRARY="$lib" -DREADELF="${tools}readelf" -DNM="${tools}nm" \
    -P cmake/check_library_face.cmake >/dev/null || status=1
  if [ "$preset" = mips ] && [ "$size" -gt 40960 ]; then
    echo "FAIL: the MIPS library's stripped size passes 40 KiB"
    status=1
  fi
  "${run[@]}" "build/$preset/tests/tervane-footprint" || status=1
  echo
done
echo "== stripped sizes"
printf '%s bytes\n' "${sizes[@]}"
exit "$status"
