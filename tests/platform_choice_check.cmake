# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# A library-only configure names its platform: without TERVANE_PLATFORM_LIBS
# it fails and says so; with "standins" it configures.
foreach(choice IN ITEMS unset standins)
  set(dir ${OUT}/${choice})
  file(REMOVE_RECURSE ${dir})
  set(platform)
  if(NOT choice STREQUAL "unset")
    set(platform -DTERVANE_PLATFORM_LIBS=${choice})
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${dir} -G Ninja -DTERVANE_BUILD_TESTS=OFF
            -DTERVANE_BUILD_HOST=OFF ${platform}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(choice STREQUAL "unset")
    if(rc EQUAL 0 OR NOT err MATCHES "TERVANE_PLATFORM_LIBS is not set")
      message(FATAL_ERROR "configure without a platform did not fail as it should:\n${err}")
    endif()
  elseif(NOT rc EQUAL 0)
    message(FATAL_ERROR "configure with the stand-ins failed:\n${err}")
  endif()
  file(REMOVE_RECURSE ${dir})
endforeach()
