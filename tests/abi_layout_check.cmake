# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# The layout the framework compiles against, and the exported arrays as the
# library holds them, against the committed baseline of this pointer width.
# A change fails until the soversion moves and the baseline is made anew
# (scripts/abi.sh update), which refuses a changed layout under the same
# soversion.
execute_process(COMMAND ${EMULATOR} ${LAYOUT} OUTPUT_VARIABLE layout RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the layout program failed: ${rc}")
endif()
# The arrays' lengths in the library itself: their symbols' sizes.
execute_process(COMMAND ${NM} -D -S --defined-only ${LIBRARY} OUTPUT_VARIABLE symbols)
foreach(array IN ITEMS supported depends notify)
  if(NOT symbols MATCHES "[0-9a-f]+ ([0-9a-f]+) [A-Za-z] ${array}(@|\n)")
    message(FATAL_ERROR "no exported ${array} in ${LIBRARY}")
  endif()
  math(EXPR bytes "0x${CMAKE_MATCH_1}")
  string(APPEND layout "${array} bytes ${bytes}\n")
endforeach()
set(current "soversion ${SOVERSION}\n${layout}")
file(READ ${BASELINE} baseline)
if(NOT current STREQUAL baseline)
  file(WRITE ${OUT} "${current}")
  message(FATAL_ERROR "the ABI differs from ${BASELINE} (now in ${OUT}): move the soversion "
                      "and make the baseline anew with scripts/abi.sh update")
endif()
