# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# readelf and nm for the target, to check the built library. They run on the
# build machine, so they are looked for there (beside the compiler first),
# also when the toolchain searches only its sysroot for programs.
get_filename_component(tervane_cc_dir "${CMAKE_C_COMPILER}" DIRECTORY)
get_filename_component(tervane_cc_name "${CMAKE_C_COMPILER}" NAME)
string(REGEX REPLACE "(gcc|cc|clang)(-[0-9.]+)?$" "" tervane_tool_prefix "${tervane_cc_name}")
foreach(tool IN ITEMS readelf nm)
  string(TOUPPER ${tool} TOOL)
  if(CMAKE_${TOOL})
    set(TERVANE_${TOOL} "${CMAKE_${TOOL}}" CACHE FILEPATH "${tool} of the target")
  endif()
  find_program(TERVANE_${TOOL} NAMES ${tervane_tool_prefix}${tool} ${tool} llvm-${tool}
               HINTS "${tervane_cc_dir}" NO_CMAKE_FIND_ROOT_PATH
               DOC "${tool} of the target, to check the built library")
  if(NOT TERVANE_${TOOL})
    message(FATAL_ERROR "No ${tool} for the target: the built library is checked with it. "
                        "Set TERVANE_${TOOL} to its path.")
  endif()
endforeach()
