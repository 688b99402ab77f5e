# SPDX-License-Identifier: Apache-2.0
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

TERVANE_BASE_PACKAGES=(cmake ninja-build g++ libgtest-dev libbenchmark-dev util-linux)
TERVANE_MIPS_PACKAGES=(g++-mips-linux-gnu binutils-mips-linux-gnu qemu-user googletest)
