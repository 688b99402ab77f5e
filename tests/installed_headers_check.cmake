# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# include/ holds exactly the headers that an install puts in the include
# folder: no internal header hides there, none installed is missing.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${OUT}
                        --component development
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed: ${rc}")
endif()
file(GLOB_RECURSE installed RELATIVE ${OUT}/include ${OUT}/include/*)
file(GLOB_RECURSE source RELATIVE ${SOURCE}/include ${SOURCE}/include/*)
list(SORT installed)
list(SORT source)
file(REMOVE_RECURSE ${OUT})
if(NOT installed STREQUAL source)
  message(FATAL_ERROR "installed headers: ${installed}\ninclude/: ${source}")
endif()
