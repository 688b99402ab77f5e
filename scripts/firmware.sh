#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# Builds libtervane the way a firmware build system does, and uses it as a
# framework would:
#   1. the stand-in platform, built once for MIPS, copied as three files into
#      a staging sysroot;
#   2. the library against it by name: a firmware-style toolchain file that
#      searches only the sysroot for programs, MinSizeRel, distribution
#      flags, tests and host tools off, installed with DESTDIR by component;
#   3. a C framework built with pkg-config and a CMake one with
#      find_package(tervane), each loading the library and sending a request
#      under qemu-mips;
#   4. pkg-config and the CMake package for a multiarch and an absolute
#      library folder;
#   5. the same library from two copies of the tree in two folders: the
#      stripped libraries must be byte for byte the same.
# The recipes, each in its build system, are scripts/recipes.sh's.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
tervane_need "${TERVANE_BASE_PACKAGES[@]}" "${TERVANE_MIPS_PACKAGES[@]}" pkgconf

job_start=$SECONDS
top=$PWD/build/firmware
rm -rf "$top"
staging=$top/staging
mkdir -p "$staging/usr/lib"
fail() { echo "firmware: $*" >&2; exit 1; }

echo "== stand-in platform for MIPS"
tervane_mips_platform "$top/platform" "$staging/usr/lib"
for lib in "$staging"/usr/lib/*.so; do
  if mips-linux-gnu-readelf -d "$lib" | grep -Eq 'RPATH|RUNPATH|NEEDED.*lib(tervane|help|scapi)'; then
    fail "$(basename "$lib") does not stand alone"
  fi
done

# What a firmware build system writes: compilers by full path, everything
# else looked up in the staging sysroot only.
cat >"$top/toolchain.cmake" <<TOOLCHAIN
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR mips)
set(CMAKE_C_COMPILER $(command -v mips-linux-gnu-gcc))
set(CMAKE_CXX_COMPILER $(command -v mips-linux-gnu-g++))
set(CMAKE_STRIP $(command -v mips-linux-gnu-strip))
set(CMAKE_FIND_ROOT_PATH $staging)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TOOLCHAIN
flags="-O2 -g -pipe -fstack-protector-strong -D_FORTIFY_SOURCE=3 -D_GLIBCXX_ASSERTIONS"
flags+=" -Wformat -Werror=format-security -flto=auto -ffat-lto-objects"

# The build tool is named, as firmware build systems do: the toolchain file
# finds no program outside the sysroot.
ninja=$(command -v ninja)

configure_library() {  # build folder, then extra cache settings; SOURCE names the tree
  local dir=$1
  shift
  CFLAGS="$flags" CXXFLAGS="$flags" LDFLAGS="-Wl,-O1 -Wl,--as-needed -flto=auto" \
    cmake -S "${SOURCE:-.}" -B "$dir" -G Ninja -DCMAKE_MAKE_PROGRAM="$ninja" \
    -DCMAKE_TOOLCHAIN_FILE="$top/toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_INSTALL_PREFIX=/usr \
    -DTERVANE_PLATFORM_LIBS="help;scapi;fapi_mch" \
    -DTERVANE_BUILD_TESTS=OFF -DTERVANE_BUILD_HOST=OFF -DBUILD_TESTING=OFF "$@" >/dev/null
}

echo "== the library, as firmware builds it"
start=$SECONDS
configure_library "$top/lib"
build_library() {
  cmake --build "$top/lib" >"$top/build.log" 2>&1 || { cat "$top/build.log"; fail "the build failed"; }
  ! grep -E 'warning:' "$top/build.log" || fail "the build warns"
}
build_library
grep -h 'exports' "$top/build.log"
built=$(cd "$top/lib" && find . -type f \( -name '*.so*' -o -name '*.a' -o -perm -u+x \) \
  ! -path '*/CMakeFiles/*' | sort | tr '\n' ' ')
[ "$built" = "./src/libtervane.so.1.0.0 " ] ||
  fail "a library-only build builds more than the library: $built"

echo "== install by component"
DESTDIR="$top/rootfs" cmake --install "$top/lib" --component runtime --strip >/dev/null
got=$(cd "$top/rootfs" && find . \( -type f -o -type l \) | sort | tr '\n' ' ')
# libtervane.so is the name the framework opens.
[ "$got" = "./usr/lib/libtervane.so ./usr/lib/libtervane.so.1 ./usr/lib/libtervane.so.1.0.0 ./usr/share/doc/libtervane/LICENSE " ] ||
  fail "the runtime component holds: $got"
DESTDIR="$top/dev" cmake --install "$top/lib" --component development >/dev/null
got=$(cd "$top/dev" && find . \( -type f -o -type l \) | sort | tr '\n' ' ')
want="./usr/include/tervane/mcast_config.h ./usr/include/tervane/objlist.h"
want+=" ./usr/include/tervane/records.h ./usr/include/tervane/tervane.h"
want+=" ./usr/lib/cmake/tervane/tervaneConfig.cmake"
want+=" ./usr/lib/cmake/tervane/tervaneConfigVersion.cmake"
want+=" ./usr/lib/cmake/tervane/tervaneTargets-minsizerel.cmake"
want+=" ./usr/lib/cmake/tervane/tervaneTargets.cmake"
want+=" ./usr/lib/pkgconfig/tervane.pc ./usr/share/doc/libtervane/LICENSE "
[ "$got" = "$want" ] || fail "the development component holds: $got"

echo "== the README's first screen, as written"
# Its commands run with only the placeholders filled in: the toolchain file
# an SDK gives (programs found on the machine), the source tree as
# libtervane, a scratch root folder. What lands must be what it says.
readme_build=$(awk '/^\*\*Into a firmware\*\*/ { into = 1 } into && /^```sh$/ { block = 1; next }
  block && /^```$/ { exit } block' README.md)
grep -q -- '-DCMAKE_TOOLCHAIN_FILE=/path/to/' <<<"$readme_build" ||
  fail "the README's first build does not name its toolchain file by an absolute path"
sed 's/MODE_PROGRAM ONLY/MODE_PROGRAM NEVER/' "$top/toolchain.cmake" >"$top/sdk-toolchain.cmake"
mkdir -p "$top/readme"
ln -sfn "$PWD" "$top/readme/libtervane"
(cd "$top/readme" && bash -e <<<"$(sed -e "s#/path/to/[a-z-]*toolchain.cmake#$top/sdk-toolchain.cmake#" \
  -e "s#/path/to/rootfs#$top/readme/rootfs#" <<<"$readme_build")") >"$top/readme.log" 2>&1 ||
  { tail -n 20 "$top/readme.log"; fail "the README's first build does not run as written"; }
for file in $(cd "$top/readme/rootfs" && find . \( -type f -o -type l \) | sort); do
  grep -A12 '^Or drop in a recipe' README.md | tr '\n' ' ' | grep -q "\`$(basename "$file")\`" ||
    fail "the README's first screen does not list $(basename "$file"), which the runtime component installs"
done
DESTDIR="$staging" cmake --install "$top/lib" >/dev/null
echo "library built and installed in $((SECONDS - start)) s"

run_mips() {  # program, then the sysroot whose libraries it loads
  qemu-mips -L /usr/mips-linux-gnu -E LD_LIBRARY_PATH="$2" "$1"
}

use_installed() {  # sysroot, library folder inside it
  local root=$1 libdir=$2
  local out
  out=$top/use-$(echo "$libdir" | tr / _)
  rm -rf "$out"
  mkdir -p "$out"
  echo "-- pkg-config, $libdir"
  local pc=(env PKG_CONFIG_SYSROOT_DIR="$root" PKG_CONFIG_LIBDIR="$root$libdir/pkgconfig" pkg-config)
  local cflags libs
  cflags=$("${pc[@]}" --cflags tervane)
  libs=$("${pc[@]}" --libs tervane)
  for dir in ${cflags//-I/} ${libs//-L/}; do
    case $dir in /*) [ -d "$dir" ] || fail "pkg-config names $dir, which does not exist" ;; esac
  done
  # shellcheck disable=SC2086
  mips-linux-gnu-gcc -std=c99 -Wall -Wextra -Werror $cflags tests/consumer/framework.c \
    -o "$out/framework-pc" $libs -Wl,-rpath-link,"$root$libdir" -ldl
  run_mips "$out/framework-pc" "$root$libdir" | tail -n 3
  echo "-- find_package(tervane), $libdir"
  sed "s|^set(CMAKE_FIND_ROOT_PATH .*|set(CMAKE_FIND_ROOT_PATH $root)|" "$top/toolchain.cmake" \
    >"$out/toolchain.cmake"
  cmake -S tests/consumer -B "$out/cmake" -G Ninja -DCMAKE_MAKE_PROGRAM="$ninja" \
    -DCMAKE_TOOLCHAIN_FILE="$out/toolchain.cmake" \
    -DCMAKE_EXE_LINKER_FLAGS="-Wl,-rpath-link,$root$libdir" -DCMAKE_BUILD_TYPE=MinSizeRel \
    >/dev/null
  cmake --build "$out/cmake" >/dev/null
  run_mips "$out/cmake/framework-cmake" "$root$libdir" | tail -n 1
}

echo "== a framework uses the installed library"
use_installed "$staging" /usr/lib

# Other library folders: a multiarch one and an absolute one. Each goes to a
# sysroot of its own with the platform's three files beside the library.
for libdir in lib/mips-linux-gnu /usr/lib32; do
  name=$(echo "$libdir" | tr / _)
  root=$top/root$name
  configure_library "$top/lib" -DCMAKE_INSTALL_LIBDIR="$libdir"
  build_library
  DESTDIR="$root" cmake --install "$top/lib" >/dev/null
  full=$libdir
  case $libdir in /*) ;; *) full=/usr/$libdir ;; esac
  cp "$staging"/usr/lib/lib{help,scapi,fapi_mch}.so "$root$full/"
  use_installed "$root" "$full"
done
echo "== the same library from two folders"
stripped=()
for tree in "$top/tree-a/libtervane" "$top/tree-b/elsewhere/src"; do
  tervane_copy_tree "$tree"
  SOURCE=$tree configure_library "$tree/build"
  cmake --build "$tree/build" >/dev/null
  DESTDIR="$tree/rootfs" cmake --install "$tree/build" --component runtime --strip >/dev/null
  stripped+=("$tree/rootfs/usr/lib/libtervane.so.1.0.0")
done
for lib in "${stripped[@]}"; do
  ! mips-linux-gnu-readelf -S "$lib" | grep -Eq '\.(symtab|debug_info)' || fail "$lib is not stripped"
done
cmp "${stripped[@]}" || fail "two builds from two folders differ"
grep -c "$top" "${stripped[0]}" >/dev/null && fail "a build folder's path is in the library"
echo "byte-identical: $(sha256sum "${stripped[0]}" | cut -c1-16)"

echo "firmware: the library builds, installs and loads as a firmware's framework uses it" \
  "($((SECONDS - job_start)) s)"
