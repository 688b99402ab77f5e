# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# Sourced by the other scripts: installs what a fresh Debian machine lacks.
# Usage: tervane_need PACKAGE...
tervane_need() {
  local missing=()
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$pkg")
  done
  if [ "${#missing[@]}" -ne 0 ]; then
    echo "installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
      "${missing[@]}"
  fi
}

TERVANE_BASE_PACKAGES=(cmake ninja-build g++ libgtest-dev libbenchmark-dev util-linux ccache)
TERVANE_MIPS_PACKAGES=(g++-mips-linux-gnu binutils-mips-linux-gnu qemu-user googletest)
# The other gateway architectures, each with its preset and qemu-user.
TERVANE_CROSS_PACKAGES=("${TERVANE_MIPS_PACKAGES[@]}"
  g++-mipsel-linux-gnu binutils-mipsel-linux-gnu
  g++-arm-linux-gnueabihf binutils-arm-linux-gnueabihf
  g++-aarch64-linux-gnu binutils-aarch64-linux-gnu)
# The cross presets and the Debian triple of each.
TERVANE_CROSS_PRESETS=(mips mipsel arm aarch64)
tervane_triple() {
  case "$1" in
    mips) echo mips-linux-gnu ;;
    mipsel) echo mipsel-linux-gnu ;;
    arm) echo arm-linux-gnueabihf ;;
    aarch64) echo aarch64-linux-gnu ;;
  esac
}
