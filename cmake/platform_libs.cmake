# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# Links a target against the gateway's platform libraries, given as names
# (looked up with find_library: the sysroot, CMAKE_PREFIX_PATH,
# CMAKE_LIBRARY_PATH and the usual places) or as full paths. Each is linked
# as -L<dir> -l:<file>, so the library records a bare name even when the
# platform library has no soname.
function(tervane_link_platform target libs)
  set(missing)
  foreach(lib IN LISTS libs)
    if(IS_ABSOLUTE "${lib}")
      set(path "${lib}")
      if(NOT EXISTS "${path}")
        list(APPEND missing "${lib} (no such file)")
        continue()
      endif()
    else()
      string(MAKE_C_IDENTIFIER "${lib}" id)
      find_library(TERVANE_PLATFORM_LIB_${id} NAMES ${lib}
                   DOC "The gateway's lib${lib}, for TERVANE_PLATFORM_LIBS")
      set(path "${TERVANE_PLATFORM_LIB_${id}}")
      if(NOT path)
        list(APPEND missing "${lib}")
        continue()
      endif()
    endif()
    get_filename_component(dir "${path}" DIRECTORY)
    get_filename_component(file "${path}" NAME)
    target_link_directories(${target} PRIVATE "${dir}")
    target_link_libraries(${target} PRIVATE "-l:${file}")
    message(STATUS "libtervane links ${lib}: ${path}")
  endforeach()
  if(missing)
    list(JOIN missing ", " missing)
    message(FATAL_ERROR
      "TERVANE_PLATFORM_LIBS: cannot find ${missing}. Put the gateway's libraries in the "
      "sysroot (CMAKE_SYSROOT or CMAKE_FIND_ROOT_PATH), name their folder in "
      "CMAKE_LIBRARY_PATH or CMAKE_PREFIX_PATH, or give full paths.")
  endif()
endfunction()
