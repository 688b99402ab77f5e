# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# Links a target against the gateway's platform libraries, given as names
# (looked up with find_library: the sysroot, CMAKE_PREFIX_PATH,
# CMAKE_LIBRARY_PATH and the usual places) or as full paths. Each is linked
# as -L<dir> -l:<file>, so the library records a bare name even when the
# platform library has no soname.
function(tervane_link_platform target libs)
  set(missing)
  set(paths)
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
    list(APPEND paths "${path}")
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
  tervane_check_platform_complete("${paths}")
endfunction()

# Every function the library calls of the platform comes from the libraries
# named: a list that names only some of them fails here, not at link.
function(tervane_check_platform_complete paths)
  set(functions help_calloc help_addObjList help_addParamList help_getValue help_setValue
      help_delObj help_copyCompleteObjList scapi_killAll scapi_spawn fapi_mch_init fapi_mch_uninit)
  include(CheckCSourceCompiles)
  set(CMAKE_REQUIRED_LIBRARIES ${paths})
  set(CMAKE_REQUIRED_QUIET ON)
  # What the platform's libraries need in turn is the sysroot's business.
  set(CMAKE_REQUIRED_LINK_OPTIONS -Wl,--allow-shlib-undefined)
  string(MD5 key "${paths}")
  set(missing)
  foreach(function IN LISTS functions)
    check_c_source_compiles("extern char ${function}(void);
int main(void) { return (int)(long)&${function}; }" TERVANE_PLATFORM_HAS_${function}_${key})
    if(NOT TERVANE_PLATFORM_HAS_${function}_${key})
      list(APPEND missing ${function})
    endif()
  endforeach()
  if(missing)
    list(JOIN missing ", " missing)
    list(JOIN paths ", " paths)
    message(FATAL_ERROR "TERVANE_PLATFORM_LIBS: ${paths} do not provide ${missing}: name "
                        "every library of help_*, scapi_* and fapi_mch_*")
  endif()
endfunction()
