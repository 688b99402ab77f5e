#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# Proves that the kit's checks fail on their faults: each case breaks a
# throwaway copy of the tree in one way, runs the check that guards it, and
# fails unless that check fails with its own message (or, for an export
# added in a minor release's node, passes). A check that cannot fail is a
# defect. Usage: scripts/kit_check.sh [CASE...]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
tervane_need "${TERVANE_BASE_PACKAGES[@]}" "${TERVANE_MIPS_PACKAGES[@]}" abigail-tools reuse
root=$PWD
work=$root/build/kit-check
mkdir -p "$work"

# A copy of the project's files as they stand, in a git repository of its
# own (the lint reads git's list of files).
copy_tree() {  # folder
  rm -rf "$1"
  mkdir -p "$1"
  git ls-files -co --exclude-standard | grep -v '^tests/fuzz/corpus/' |
    while read -r file; do [ -e "$file" ] && printf '%s\n' "$file"; done |
    tar -cf - -T - | tar -xf - -C "$1"
  (cd "$1" && git init -q && git add -A)
}

# Replaces the first OLD by NEW in FILE; fails when OLD is not there, so a
# break that no longer applies is seen.
edit() {  # file, old, new
  python3 - "$@" <<'EOF'
import sys
path, old, new = sys.argv[1:4]
text = open(path).read()
if old not in text:
    sys.exit("kit check: %r not in %s" % (old, path))
open(path, "w").write(text.replace(old, new, 1))
EOF
}

# The layout check of one build of the copy: the layout program and the
# library, then the suite's own layout test.
layout_check() {  # preset
  cmake --preset "$1" >/dev/null &&
    cmake --build --preset "$1" --target tervane-abi-layout tervane &&
    ctest --preset "$1" -R '^abi_layout_matches_its_baseline$'
}

# The breaks: name, then the function that breaks the copy and runs the
# check; the message the check must fail with (empty: it must pass).
# A new export, sl_mcastKitAdded, in the library and its face check; the
# version script is the caller's to edit.
add_kit_export() {
  edit cmake/check_library_face.cmake ' sl_mcast_handler' ' sl_mcastKitAdded sl_mcast_handler'
  cat >>src/boundary/handler.cpp <<'EOF'
extern "C" __attribute__((visibility("default"))) int32_t sl_mcastKitAdded(void) noexcept;
extern "C" int32_t sl_mcastKitAdded(void) noexcept { return 1; }
EOF
}

yocto_recipe=packaging/yocto/recipes-connectivity/libtervane/libtervane_1.0.0.bb

break_build_error() {
  echo '#error broken on purpose' >>src/config/conf_writer.cpp
  bash scripts/abi.sh check x86_64
}
break_removed_export() {
  edit src/tervane.map '    sl_mcastSetParamToConf;' ''
  edit cmake/check_library_face.cmake ' sl_mcastSetParamToConf sl_mcast_handler' ' sl_mcast_handler'
  bash scripts/abi.sh check x86_64
}
break_changed_type() {
  edit include/tervane/tervane.h 'extern uint16_t unlibtervaneLogLevel' 'extern uint32_t unlibtervaneLogLevel'
  edit src/log/log.cpp 'constinit uint16_t unlibtervaneLogLevel' 'constinit uint32_t unlibtervaneLogLevel'
  bash scripts/abi.sh check x86_64
}
break_enum_value() {
  edit include/tervane/records.h 'SL_OP_GET = 1,' 'SL_OP_GET = 32,'
  layout_check debug
}
break_constant_alone() {
  # A named constant of an installed header: abidiff cannot see it.
  edit include/tervane/records.h 'SL_OP_NOTIFY = 16 }' 'SL_OP_NOTIFY = 32 }'
  edit include/tervane/objlist.h 'TERVANE_OBJ_FLAG_READ_SELF 0x04000000u' 'TERVANE_OBJ_FLAG_READ_SELF 0x08000000u'
  bash scripts/abi.sh check mips
}
break_released_node() {
  # A new export in the node already released, instead of one of its own.
  edit src/tervane.map '    sl_mcastSetParamToConf;' '    sl_mcastSetParamToConf;
    sl_mcastKitAdded;'
  add_kit_export
  bash scripts/abi.sh check x86_64
}
break_grown_record_64() {
  edit include/tervane/records.h '  int32_t nStatus;' '  int32_t nStatus;
  int64_t nGrown;'
  layout_check debug
}
break_grown_record_32() {
  edit include/tervane/records.h '  int32_t nStatus;' '  int32_t nStatus;
  int64_t nGrown;'
  layout_check mips
}
break_added_export() {
  edit src/tervane.map '  local:
    *;
};' '  local:
    *;
};
TERVANE_1.1 {
  global:
    sl_mcastKitAdded;
} TERVANE_1.0;'
  add_kit_export
  bash scripts/abi.sh check x86_64
}
break_path_slash() {
  cmake -S . -B build/path -G Ninja -DTERVANE_PLATFORM_LIBS=standins -DTERVANE_BUILD_TESTS=OFF \
    -DTERVANE_BUILD_HOST=OFF -DTERVANE_CONF_PATH=/tmp/mcast.conf/
}
break_missing_spdx() {
  sed -i '1d' src/base/text.h
  bash scripts/lint.sh licences
}
break_c_reference() {
  echo 'extern "C" int32_t tervane_kit_reference(const int32_t& nValue) noexcept { return nValue; }' \
    >>src/log/log.cpp
  bash scripts/lint.sh names
}
break_stray_export() {
  edit src/tervane.map '    sl_mcast_handler;' '    sl_mcast_handler;
    sl_mcastStray;'
  cat >>src/boundary/handler.cpp <<'EOF'
extern "C" __attribute__((visibility("default"))) int32_t sl_mcastStray(void) noexcept;
extern "C" int32_t sl_mcastStray(void) noexcept { return 1; }
EOF
  cmake -S . -B build/face -G Ninja -DTERVANE_PLATFORM_LIBS=standins -DTERVANE_BUILD_TESTS=OFF \
    -DTERVANE_BUILD_HOST=OFF >/dev/null
  cmake --build build/face --target tervane
}

break_recipe_no_install() {
  # No staging: cmake.mk installs for the package, but stages only with
  # CMAKE_INSTALL or a Build/InstallDev of the recipe's own.
  edit packaging/openwrt/Makefile 'CMAKE_INSTALL:=1
' ''
  edit packaging/openwrt/Makefile 'define Build/InstallDev
	$(call Build/InstallDev/cmake,$(1))
endef
' ''
  bash scripts/recipes.sh openwrt
}
break_recipe_debug_o2() {
  # CONFIG_DEBUG's RelWithDebInfo left with its own flags.
  edit packaging/openwrt/Makefile 'CMAKE_OPTIONS += -DCMAKE_C_FLAGS_RELWITHDEBINFO="-DNDEBUG" \
                 -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-DNDEBUG"' ''
  bash scripts/recipes.sh openwrt
}
break_recipe_no_rebuild() {
  # The sources not in the prepare stamp's hash.
  edit packaging/openwrt/Makefile 'PKG_FILE_DEPENDS :=' 'UNUSED_FILE_DEPENDS :='
  bash scripts/recipes.sh openwrt
}
break_recipe_no_platform() {
  edit packaging/buildroot/libtervane.mk 'LIBTERVANE_DEPENDENCIES = gateway-platform' \
    'LIBTERVANE_DEPENDENCIES ='
  bash scripts/recipes.sh buildroot
}
break_recipe_old_gcc() {
  edit packaging/buildroot/Config.in '	depends on BR2_TOOLCHAIN_GCC_AT_LEAST_11 # C++20
' ''
  bash scripts/recipes.sh buildroot
}
break_recipe_long_help() {
  edit packaging/buildroot/Config.in '	  The multicast service library of a home gateway: a plug-in
	  that' '	  The multicast service library of a home gateway: a plug-in that'
  bash scripts/recipes.sh buildroot
}
break_recipe_srcrev_unset() {
  edit "$yocto_recipe" 'raise bb.parse.SkipRecipe(' 'bb.note('
  bash scripts/recipes.sh yocto
}
break_recipe_git_s() {
  edit "$yocto_recipe" 'SRC_URI = "${LIBTERVANE_GIT};destsuffix=${BP}"' \
    'SRC_URI = "${LIBTERVANE_GIT}"
S = "${WORKDIR}/git"'
  bash scripts/recipes.sh yocto
}
break_recipe_layer_compat() {
  # A layer that names only the older release line.
  edit packaging/yocto/conf/layer.conf 'LAYERSERIES_COMPAT_tervane = "scarthgap wrynose"' \
    'LAYERSERIES_COMPAT_tervane = "scarthgap"'
  bash scripts/recipes.sh yocto
}
break_recipe_workdir_s() {
  # S under WORKDIR, as recipes for scarthgap were written.
  edit "$yocto_recipe" 'SRC_URI = "${LIBTERVANE_GIT};destsuffix=${BP}"' \
    'SRC_URI = "${LIBTERVANE_GIT};destsuffix=${BP}"
S = "${WORKDIR}/${BP}"'
  bash scripts/recipes.sh yocto
}
break_recipe_no_destsuffix() {
  # The fetcher's default folder: git/ up to scarthgap, ${BP} since.
  edit "$yocto_recipe" 'SRC_URI = "${LIBTERVANE_GIT};destsuffix=${BP}"' \
    'SRC_URI = "${LIBTERVANE_GIT}"'
  bash scripts/recipes.sh yocto
}
break_recipe_no_rdepends() {
  edit "$yocto_recipe" 'RDEPENDS:${PN} += "gateway-platform"' ''
  bash scripts/recipes.sh yocto
}
break_debug_map_by_flags() {
  edit cmake/flags.cmake '"-f(file|${kind})-prefix-map="' '"-f(file|debug|macro)-prefix-map="'
  bash scripts/recipes.sh openwrt
}
break_grown_library() {
  # A settings table whose keys take two hundred bytes more each.
  edit src/config/settings.h 'using Key = InlineText<41>;' 'using Key = InlineText<241>;'
  bash scripts/footprint.sh mips
}
break_page_size() {
  # The linker's 64 KiB page on MIPS: relro pads the file to it.
  edit CMakeLists.txt '  set(tervane_page_default 4096)' '  set(tervane_page_default "")'
  bash scripts/footprint.sh mips
}
break_readme_relative_toolchain() {
  # The first screen's toolchain file as a relative path, "not found".
  edit README.md '-DCMAKE_TOOLCHAIN_FILE=/path/to/your-toolchain.cmake' \
    '-DCMAKE_TOOLCHAIN_FILE=your-toolchain.cmake'
  bash scripts/firmware.sh
}
break_readme_no_licence() {
  # The first screen's list of what the runtime component installs, short of
  # its licence.
  edit README.md '`libtervane.so.1.0.0`, and
its `LICENSE` (under `share/doc/libtervane`);' '`libtervane.so.1.0.0`;'
  bash scripts/firmware.sh
}
# Five faults of the daemon control put back one at a time, and one of the
# explorer's own, each with the explorer run where it shows (two requests
# deep): the case is caught, as a check that fails with its message, only
# when the explorer broke a promise on every one of them.
explorer_finds() {  # what, file, old, new, explorer filter...
  local what=$1 file=$2 old=$3 new=$4
  shift 4
  cp "$file" "$file.kept"
  edit "$file" "$old" "$new"
  cmake --build --preset debug --target tervane-explore >/dev/null
  local found=0
  build/debug/tests/tervane-explore --depth 2 --workers "$(( $(nproc) * 2 ))" "$@" \
    >"explore-$what.log" 2>&1 || found=1
  mv "$file.kept" "$file"
  [ "$found" -eq 1 ] || { echo "explorer: NOT found: $what"; return 1; }
  echo "explorer: found $what ($(grep -c 'a broken promise' "explore-$what.log") broken promises)"
}
break_explorer_faults() {
  cmake --preset debug >/dev/null
  cmake --build --preset debug --target tervane-explore mcastd >/dev/null
  explorer_finds "a stop that does not wait" src/daemon/verbs.cpp \
    '  Look xLeft = wait_gone(xRunning, kDaemonWaitMs);' \
    '  Look xLeft = tervane::sys::look_of(Look::No);' --habit "slow to exit" || return 0
  explorer_finds "a reload that starts without looking" src/daemon/verbs.cpp \
    'void reload_daemon(const McastConfig* pxCfg) {
  const Look xRunning = look_for_daemon();' \
    'void reload_daemon(const McastConfig* pxCfg) {
  const Look xRunning = pid_file_daemon();' --habit "re-forks" || return 0
  explorer_finds "gone on a failed open" src/system/process.cpp \
    'Look gone_or_unseen(int nError, const char* pcWhere) {' \
    'Look gone_or_unseen(int nError, const char* pcWhere) {
  if (nError != 0) {
    return look_of(Look::No);
  }' --habit prompt --env "one descriptor" || return 0
  explorer_finds "a zombie leader taken for gone" src/system/process.cpp \
    "  if (svState.front() != 'Z') {
    return {true, false};
  }" "  if (svState.front() != 'Z') {
    return {true, false};
  }
  return {};" --habit "main thread ends" || return 0
  explorer_finds "a start beside a daemon that outlived SIGKILL" src/daemon/verbs.cpp \
    '    tervane::daemon_stuck();
  }' '    tervane::daemon_stuck();
    return tervane::sys::look_of(Look::No);
  }' --habit stuck || return 0
  # The explorer's own fault: a state that leaves out what the library
  # knows of its daemon merges sequences that go on otherwise.
  explorer_finds "a state without the library's knowledge" tests/explore/explorer.cpp \
    '  sOut += library_state(xCensus);' '  sOut += library_state(xCensus).substr(0, 0);' \
    --habit prompt || return 0
  echo "explorer: every fault put back was found"
  return 1
}
break_wrapped_signature() {
  # A wrapped function's return type changed: its linker name stays, so
  # --wrap would still apply, with the wrong type.
  edit src/system/files.h '[[nodiscard]] bool remove_path(const char* pcPath);' \
    '[[nodiscard]] int remove_path(const char* pcPath);'
  edit src/system/files.cpp 'bool remove_path(const char* pcPath) { return unlink(pcPath) == 0; }' \
    'int remove_path(const char* pcPath) { return unlink(pcPath) == 0 ? 1 : 0; }'
  cmake --preset debug >/dev/null && cmake --build --preset debug --target tervane_tests
}
break_kit_step() {
  edit scripts/footprint.sh 'set -euo pipefail
' 'set -euo pipefail
exit 3
'
  logs=build/test-logs
  mkdir -p "$logs"
  . scripts/steps.sh
  kit_steps footprint.sh
}

# The longest first, so that it does not run alone at the end.
cases=(
  "explorer_faults|explorer: every fault put back was found"
  "grown_library|FAIL: the MIPS library's stripped size passes 40 KiB"
  "page_size|FAIL: the MIPS library's stripped size passes 40 KiB"
  "readme_relative_toolchain|the README's first build does not name its toolchain file by an absolute path"
  "readme_no_licence|does not list LICENSE, which the runtime component installs"
  "wrapped_signature|remove_path changed: update its linker name here and in tests/CMakeLists.txt"
  "build_error|broken on purpose"
  "removed_export|Removed function"
  "changed_type|size of symbol changed"
  "enum_value|the ABI differs from"
  "constant_alone|the ABI differs from"
  "released_node|abi: sl_mcastKitAdded is added to the released node TERVANE_1.0"
  "grown_record_64|the ABI differs from"
  "grown_record_32|the ABI differs from"
  "added_export|"
  "path_slash|must name a file"
  "missing_spdx|your project is not compliant"
  "c_reference|tervane_kit_reference has C linkage and takes a reference"
  "stray_export|exports differ"
  "recipe_no_install|openwrt: the staging lacks /usr/include/tervane/mcast_config.h"
  "recipe_debug_o2|openwrt: the library's code is built with -O2, not -Os"
  "recipe_no_rebuild|openwrt: an edit of the sources did not build the package anew"
  "recipe_no_platform|TERVANE_PLATFORM_LIBS: cannot find help"
  "recipe_old_gcc|a GCC 10 toolchain is offered libtervane"
  "recipe_srcrev_unset|without SRCREV the recipe stops the parse"
  "recipe_git_s|should remove that assignment"
  "recipe_layer_compat|yocto: Layer tervane is not compatible with the core layer which only supports these series: wrynose"
  "recipe_workdir_s|yocto: S should be set relative to UNPACKDIR"
  "recipe_no_destsuffix|does not exist after the fetch"
  "recipe_long_help|a help line of Config.in passes <tab><2 spaces><62 chars>"
  "recipe_no_rdepends|needs libhelp.so, which no package in the image has"
  "debug_map_by_flags|openwrt: the unstripped library names the build folder"
  "kit_step|== FAILED: a check of the kit: footprint.sh"
)
[ "$#" -eq 0 ] || mapfile -t cases < <(for want in "$@"; do printf '%s\n' "${cases[@]}" | grep "^$want|"; done)

# One case: its verdict in its own file, printed once all have run.
run_case() {  # name, message
  local name=$1 message=$2 tree=$work/$1 passed verdict start=$SECONDS
  rm -f "$tree.verdict"
  copy_tree "$tree"
  if (cd "$tree" && "break_$name") >"$tree.log" 2>&1; then passed=1; else passed=0; fi
  if [ -z "$message" ]; then
    if [ "$passed" -eq 1 ]; then
      verdict="kit check: $name passes, as it must"
    else
      verdict="kit check: $name FAILED, but a compatible change must pass:"
    fi
  elif [ "$passed" -eq 1 ]; then
    verdict="kit check: $name was NOT caught: the check passed"
  elif ! grep -qF -- "$message" "$tree.log"; then
    verdict="kit check: $name failed, but not with \"$message\":"
  else
    verdict="kit check: $name caught"
  fi
  echo "$verdict ($((SECONDS - start)) s)" >"$tree.verdict"
  case $verdict in *" caught" | *"as it must") return 0 ;; esac
  tail -n 30 "$tree.log" >>"$tree.verdict"
  return 1
}

# Two cases at a time, each on half of this check's share of the cores:
# most of a case is CMake configuring, on one core.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CMAKE_BUILD_PARALLEL_LEVEL=$(( jobs / 2 > 1 ? jobs / 2 : 1 ))
export TERVANE_JOBS=$CMAKE_BUILD_PARALLEL_LEVEL
status=0
running=0
for entry in "${cases[@]}"; do
  if [ "$running" -eq 2 ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
  run_case "${entry%%|*}" "${entry#*|}" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
for entry in "${cases[@]}"; do
  cat "$work/${entry%%|*}.verdict" 2>/dev/null || echo "kit check: ${entry%%|*} ended without a verdict"
done
exit "$status"
