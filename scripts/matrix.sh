#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# The library alone, built by every compiler we support at every build
# type, warnings as errors, with the face check that runs after each link.
# The stand-in platform is all it links against.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
compilers=(gcc-11:g++-11 gcc-12:g++-12 clang-13:clang++-13 clang-14:clang++-14
  clang-15:clang++-15 clang-16:clang++-16)
packages=(g++-11 g++-12 clang-13 clang-14 clang-15 clang-16)
tervane_need "${TERVANE_BASE_PACKAGES[@]}" "${packages[@]}"

mkdir -p build/matrix
# One lane per compiler, side by side; their compile jobs together are no
# more than the cores (TERVANE_JOBS of them, when set).
cores=${TERVANE_JOBS:-$(nproc)}
jobs=$(( cores / ${#compilers[@]} > 1 ? cores / ${#compilers[@]} : 1 ))
lane() {  # c compiler, c++ compiler: one line of results, exit 1 if any failed
  local cc=$1 cxx=$2 line="$1:" status=0
  for type in Debug Release MinSizeRel RelWithDebInfo; do
    dir=build/matrix/$cc-$type
    if cmake -S . -B "$dir" -G Ninja -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
      -DCMAKE_BUILD_TYPE="$type" -DTERVANE_WERROR=ON -DTERVANE_PLATFORM_LIBS=standins \
      -DTERVANE_BUILD_TESTS=OFF \
      -DTERVANE_BUILD_HOST=OFF >"$dir.log" 2>&1 &&
      cmake --build "$dir" --target tervane -j "$jobs" >>"$dir.log" 2>&1; then
      line+=" $type ok"
    else
      line+=" $type FAILED"
      status=1
      grep -E 'error|Error' "$dir.log" | head -n 20
    fi
  done
  echo "$line"
  return "$status"
}
start=$SECONDS
pids=()
for pair in "${compilers[@]}"; do
  lane "${pair%%:*}" "${pair##*:}" >"build/matrix/${pair%%:*}.lane" 2>&1 &
  pids+=("$!")
done
status=0
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || status=1
  cat "build/matrix/${compilers[$i]%%:*}.lane"
done
echo "matrix: $((${#compilers[@]} * 4)) builds in $((SECONDS - start)) s"
exit "$status"
