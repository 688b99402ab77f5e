#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# Drops each recipe of packaging/ into a stand-in of its build system
# (tests/recipes/), written from that system's own files (each names them), and
# builds it for MIPS against the stand-in platform, as an integrator would:
#   openwrt   the package Makefile in an OpenWrt tree, CONFIG_DEBUG on, from
#             two trees in two folders: the packaged libraries must be byte
#             for byte the same, name no build folder and hold -Os code; a
#             second compile builds nothing, and one after an edit of the
#             sources builds anew (TERVANE_OPENWRT_CMAKE_MK: a real tree's
#             include/cmake.mk in place of the stand-in's);
#   buildroot the .mk, Config.in and .hash in a Buildroot tree with per-package
#             folders; Config.in must offer the package with a GCC 12
#             toolchain and hide it, with its comment, from a GCC 10 one;
#   yocto     the layer's .bb on scarthgap and on wrynose, fetched from a Git
#             mirror at a commit, packaged, and put in an image with what it
#             depends on at run time.
# Each must put the library and the headers into its staging and the
# library into its package or target. Usage: scripts/recipes.sh [SYSTEM...]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
tervane_need "${TERVANE_BASE_PACKAGES[@]}" "${TERVANE_MIPS_PACKAGES[@]}" git make python3 rsync

# Compile jobs: TERVANE_JOBS when set, else one per core.
jobs=${TERVANE_JOBS:-$(nproc)}
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs
top=$PWD/build/recipes
rm -rf "$top"
mkdir -p "$top"
fail() { echo "recipes: $*" >&2; exit 1; }
tervane_mips_platform "$top/platform-build" "$top/platform"

# The files below a folder, as one line.
listing() {  # folder
  (cd "$1" && find . \( -type f -o -type l \) | sort | tr '\n' ' ')
}
library="./usr/lib/libtervane.so ./usr/lib/libtervane.so.1 ./usr/lib/libtervane.so.1.0.0 "
headers="./usr/include/tervane/mcast_config.h ./usr/include/tervane/objlist.h"
headers+=" ./usr/include/tervane/records.h ./usr/include/tervane/tervane.h"
# A library-only build: the recipe turned the tests off.
no_tests() {  # system, build folder
  [ -e "$2/CMakeCache.txt" ] || fail "$1: no build folder at $2"
  [ ! -e "$2/tests/CTestTestfile.cmake" ] || fail "$1: tests were configured"
}
# What a dependent recipe builds against: headers, pkg-config, the CMake
# package and the library.
staged() {  # system, staging folder
  for file in ${headers#./} usr/lib/pkgconfig/tervane.pc usr/lib/cmake/tervane/tervaneConfig.cmake \
    usr/lib/libtervane.so usr/lib/libtervane.so.1.0.0; do
    [ -e "$2/${file#./}" ] || fail "$1: the staging lacks /${file#./}"
  done
}

openwrt() {
  local libs=()
  for place in a b/elsewhere; do
    local base=$top/openwrt-$place
    local topdir=$base/openwrt
    # The recipe's default source: the tree checked out beside OpenWrt's.
    tervane_copy_tree "$base/libtervane"
    mkdir -p "$topdir/include" "$topdir/package/libtervane"
    cp tests/recipes/openwrt/rules.mk "$topdir/"
    cp tests/recipes/openwrt/include/*.mk "$topdir/include/"
    # An OpenWrt tree's own cmake.mk in place of the stand-in's, when given.
    [ -z "${TERVANE_OPENWRT_CMAKE_MK:-}" ] || cp "$TERVANE_OPENWRT_CMAKE_MK" "$topdir/include/"
    cp packaging/openwrt/Makefile "$topdir/package/libtervane/"
    local staging=$topdir/staging_dir/target-mips_24kc
    mkdir -p "$staging/usr/lib"
    cp "$top"/platform/*.so "$staging/usr/lib/"
    make -C "$topdir/package/libtervane" TOPDIR="$topdir" PKG_JOBS="-j$jobs" compile \
      >"$base.log" 2>&1 ||
      { tail -n 20 "$base.log"; fail "openwrt: package/libtervane/compile failed"; }
    local build=$topdir/build_dir/target-mips_24kc/libtervane-1.0.0
    local got
    got=$(listing "$build/ipkg-mips/libtervane")
    [ "$got" = "$library" ] || fail "openwrt: the package holds: $got"
    staged openwrt "$staging"
    no_tests openwrt "$build/openwrt-build"
    # The debug information reached the library, and its paths are mapped.
    mips-linux-gnu-readelf -S "$build/ipkg-install/usr/lib/libtervane.so.1.0.0" |
      grep -q '\.debug_info' || fail "openwrt: CONFIG_DEBUG's -g3 did not reach the library"
    ! grep -q "$base" "$build/ipkg-install/usr/lib/libtervane.so.1.0.0" ||
      fail "openwrt: the unstripped library names the build folder $base"
    # What is shipped is the target's -Os, not RelWithDebInfo's -O2.
    local optimisation
    optimisation=$(ninja -C "$build/openwrt-build" -t commands src/libtervane.so |
      awk '/-c [^ ]*\/src\/boundary\/get\.cpp/ && !seen { seen = 1; print }' |
      grep -o -- ' -O[0-3sgz]*' | tail -n 1)
    [ "$optimisation" = " -Os" ] ||
      fail "openwrt: the library's code is built with${optimisation:- no -O}, not -Os"
    libs+=("$build/ipkg-mips/libtervane/usr/lib/libtervane.so.1.0.0")
  done
  # A second compile builds nothing; an edit of the sources builds anew.
  local topdir=$top/openwrt-a/openwrt build
  build=$topdir/build_dir/target-mips_24kc/libtervane-1.0.0
  local built=$build/openwrt-build/src/libtervane.so.1.0.0 before
  before=$(stat -c %Y.%y "$built")
  make -C "$topdir/package/libtervane" TOPDIR="$topdir" PKG_JOBS="-j$jobs" compile >>"$top/openwrt-a.log" 2>&1 ||
    fail "openwrt: the second compile failed"
  [ "$(stat -c %Y.%y "$built")" = "$before" ] || fail "openwrt: a second compile built the library again"
  echo '/* edited */' >>"$top/openwrt-a/libtervane/src/boundary/get.cpp"
  make -C "$topdir/package/libtervane" TOPDIR="$topdir" PKG_JOBS="-j$jobs" compile >>"$top/openwrt-a.log" 2>&1 ||
    fail "openwrt: the compile after an edit failed"
  grep -q 'edited' "$build/src/boundary/get.cpp" && [ "$(stat -c %Y.%y "$built")" != "$before" ] ||
    fail "openwrt: an edit of the sources did not build the package anew"
  cmp "${libs[@]}" || fail "openwrt: the packages from two folders differ"
  echo "openwrt: package $(listing "$(dirname "${libs[0]}")/../..")from two folders byte for byte" \
    "the same ($(sha256sum "${libs[0]}" | cut -c1-16)); the staging has the headers"
}

buildroot() {
  local base=$top/buildroot
  local br=$base/buildroot
  tervane_copy_tree "$base/libtervane"
  mkdir -p "$br/package/libtervane"
  cp tests/recipes/buildroot/Makefile "$br/"
  cp tests/recipes/buildroot/package/pkg-cmake.mk "$br/package/"
  cp packaging/buildroot/* "$br/package/libtervane/"
  # check-package's rule: the banner comes first, then an empty line.
  local banner
  banner=$(printf '%080d' 0 | tr 0 '#')
  [ "$(sed -n '1p;5p' "$br/package/libtervane/libtervane.mk" | sort -u)" = "$banner" ] &&
    [ "$(sed -n 3p "$br/package/libtervane/libtervane.mk")" = "# libtervane" ] &&
    [ -z "$(sed -n 6p "$br/package/libtervane/libtervane.mk")" ] ||
    fail "buildroot: libtervane.mk does not start with its banner and an empty line"
  # check-package's rule for help texts: a tab, two blanks, at most 62
  # characters.
  awk '/^[ \t]*help$/ { h = 1; next } h && /^\t  / { if (length($0) > 65) { print; bad = 1 }; next }
       { h = 0 } END { exit bad }' "$br/package/libtervane/Config.in" ||
    fail "buildroot: a help line of Config.in passes <tab><2 spaces><62 chars>"
  # The toolchain's symbols: C++, shared libraries, GCC 4 up to its version.
  local major symbols=(BR2_INSTALL_LIBSTDCPP)
  major=$(mips-linux-gnu-gcc -dumpversion | cut -d. -f1)
  for ((n = 4; n <= major; n++)); do symbols+=("BR2_TOOLCHAIN_GCC_AT_LEAST_$n"); done
  python3 tests/recipes/kconfig.py "$br/package/libtervane/Config.in" "${symbols[@]}" >"$br/.config"
  grep -qx 'BR2_PACKAGE_LIBTERVANE=y' "$br/.config" ||
    fail "buildroot: Config.in does not offer libtervane with a GCC $major toolchain"
  local old
  old=$(python3 tests/recipes/kconfig.py "$br/package/libtervane/Config.in" \
    "${symbols[@]:0:8}")
  ! grep -q 'BR2_PACKAGE_LIBTERVANE=y' <<<"$old" && grep -q '^# comment: .*gcc >= 11' <<<"$old" ||
    fail "buildroot: a GCC 10 toolchain is offered libtervane, or not told why not"
  # The platform's package, built before: its per-package folders.
  local ppd=$br/output/per-package/gateway-platform
  for dir in host/mips-buildroot-linux-gnu/sysroot/usr/lib target/usr/lib; do
    mkdir -p "$ppd/$dir"
    cp "$top"/platform/*.so "$ppd/$dir/"
  done
  touch "$ppd/.stamp_installed"
  make -C "$br" PARALLEL_JOBS="$jobs" libtervane target-finalize >"$base.log" 2>&1 ||
    { tail -n 20 "$base.log"; fail "buildroot: make libtervane failed"; }
  local got want="./usr/lib/libfapi_mch.so ./usr/lib/libhelp.so ./usr/lib/libscapi.so $library"
  got=$(listing "$br/output/target")
  [ "$got" = "$want" ] || fail "buildroot: the target holds: $got"
  staged buildroot "$br/output/host/mips-buildroot-linux-gnu/sysroot"
  no_tests buildroot "$br/output/build/libtervane-1.0.0"
  echo "buildroot: the target holds the library beside the platform's three; the staging has the headers"
}

yocto() {
  local top_yocto=$top/yocto
  # A Git mirror holding the tree as it stands, committed.
  local mirror=$top_yocto/mirror
  tervane_copy_tree "$mirror"
  git -C "$mirror" init -q -b main
  git -C "$mirror" add -A
  git -C "$mirror" -c user.name=recipes -c user.email=recipes@invalid commit -q -m release
  local release
  for release in scarthgap wrynose; do
    yocto_release "$release" "$top_yocto/$release" "$mirror"
  done
}

yocto_release() {  # release, folder, mirror
  local release=$1 base=$2 mirror=$3
  mkdir -p "$base/components/gateway-platform/usr/lib"
  cp "$top"/platform/*.so "$base/components/gateway-platform/usr/lib/"
  local build=(python3 tests/recipes/yocto_build.py "$release" packaging/yocto libtervane)
  "${build[@]}" "$base" "LIBTERVANE_GIT=git://$mirror;protocol=file;branch=main" \
    "SRCREV=$(git -C "$mirror" rev-parse HEAD)" >"$base.log" 2>&1 ||
    { tail -n 20 "$base.log"; fail "yocto: $release: the recipe did not build"; }
  # Without a commit the recipe steps aside, and the parse goes on.
  "${build[@]}" "$base/unset" "LIBTERVANE_GIT=git://$mirror;protocol=file;branch=main" \
    >"$base-unset.log" 2>&1 &&
    grep -q '^yocto: skipped libtervane: set SRCREV' "$base-unset.log" ||
    { tail -n 5 "$base-unset.log"; fail "yocto: $release: without SRCREV the recipe stops the parse"; }
  package() {  # name: its files
    sed -n "s/^yocto: package $1: //p" "$base.log"
  }
  local lib=/usr/lib/libtervane.so
  [ "$(package libtervane)" = "$lib $lib.1 $lib.1.0.0" ] ||
    fail "yocto: $release: the main package holds: $(package libtervane)"
  package libtervane-dev | grep -q '/usr/include/tervane/tervane.h' ||
    fail "yocto: $release: the -dev package holds: $(package libtervane-dev)"
  [ "$(package libtervane-doc)" = "/usr/share/doc/libtervane/LICENSE" ] ||
    fail "yocto: $release: the -doc package holds: $(package libtervane-doc)"
  # As the cmake class and bitbake.conf map them, the source and build
  # folders become /usr/src/debug/PN/PV, where the -dbg and -src packages
  # look.
  local workdir=$base/tmp/work/mips32r2-poky-linux/libtervane/1.0.0 dbgsrc dwarf
  no_tests yocto "$workdir/build"
  dbgsrc=/usr/src/debug/libtervane/1.0.0
  dwarf=$(mips-linux-gnu-readelf --debug-dump=info "$workdir/image$lib.1.0.0" 2>/dev/null |
    grep -E 'DW_AT_(comp_dir|name)')
  grep -q "comp_dir.*$dbgsrc" <<<"$dwarf" || fail "yocto: $release: the DWARF does not name $dbgsrc"
  ! grep -q "$base" <<<"$dwarf" || fail "yocto: $release: the DWARF names the work folder"
  echo "yocto: $release: package libtervane holds $(package libtervane); the DWARF names $dbgsrc"
}

systems=("$@")
[ "${#systems[@]}" -ne 0 ] || systems=(openwrt buildroot yocto)
for system in "${systems[@]}"; do
  "$system"
done
