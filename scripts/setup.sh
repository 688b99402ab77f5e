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
    # A package of another architecture (NAME:ARCH) needs that architecture.
    local arch
    for arch in $(printf '%s\n' "${missing[@]}" | sed -n 's/^[^:]*:\(.*\)$/\1/p' | sort -u); do
      dpkg --print-foreign-architectures | grep -qx "$arch" ||
        "${sudo[@]}" dpkg --add-architecture "$arch"
    done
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

# The stand-in platform for MIPS, as its package would ship it: libhelp.so,
# libscapi.so and libfapi_mch.so, without a soname, copied into a folder.
tervane_mips_platform() {  # build folder, destination folder
  cmake -S . -B "$1" -G Ninja --toolchain cmake/toolchains/mips-linux-gnu.cmake \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DTERVANE_PLATFORM_LIBS=standins -DTERVANE_BUILD_TESTS=OFF \
    -DTERVANE_BUILD_HOST=OFF >/dev/null
  cmake --build "$1" --target tervane_help tervane_scapi tervane_fapi >/dev/null
  mkdir -p "$2"
  cp "$1"/platform/lib{help,scapi,fapi_mch}.so "$2/"
}

# The project's files as they stand (committed or not), into a folder.
tervane_copy_tree() {  # destination folder
  mkdir -p "$1"
  git ls-files -co --exclude-standard | while read -r file; do
    if [ -e "$file" ]; then printf '%s\0' "$file"; fi
  done | xargs -0 cp --parents -t "$1"
}
