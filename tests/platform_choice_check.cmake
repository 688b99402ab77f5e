# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# A library-only configure names its platform: without TERVANE_PLATFORM_LIBS
# it fails and says so; with "standins" it configures. A path option that
# would break the daemon's command line fails too.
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

foreach(bad IN ITEMS "/var/run/mcast d.pid" "var/run/mcastd.pid" "/var/run/$(id).pid"
                     "/var/run/a\"b.pid" "/var/run/../etc/passwd")
  set(dir ${OUT}/bad-path)
  file(REMOVE_RECURSE ${dir})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${dir} -G Ninja -DTERVANE_BUILD_TESTS=OFF
            -DTERVANE_BUILD_HOST=OFF -DTERVANE_PLATFORM_LIBS=standins "-DTERVANE_PID_PATH=${bad}"
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  file(REMOVE_RECURSE ${dir})
  if(rc EQUAL 0 OR NOT err MATCHES "TERVANE_PID_PATH must be an absolute path")
    message(FATAL_ERROR "the pid path '${bad}' was taken:\n${err}")
  endif()
endforeach()
