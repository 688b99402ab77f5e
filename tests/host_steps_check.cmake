# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# The stand-ins page's list of tervane-host's steps is the host's own table, which
# its usage text prints: "    WORDS: WHAT" becomes "- `WORDS`: WHAT". Done
# on whole texts: a step's text may hold ";" or "[", which a CMake list
# would break.
execute_process(COMMAND ${EMULATOR} ${HOST} --no-such-option ERROR_VARIABLE usage
                OUTPUT_QUIET RESULT_VARIABLE rc)
string(REGEX MATCH "one argument each:\n(.*)  OBJ is" steps "${usage}")
string(REGEX REPLACE "(^|\n)    ([^:\n]+): " "\\1- `\\2`: " want "${CMAKE_MATCH_1}")
file(READ ${PAGE} page)
string(REGEX MATCH "<!-- host steps -->\n(.*)<!-- end of host steps -->" block "${page}")
if(want STREQUAL "" OR NOT CMAKE_MATCH_1 STREQUAL want)
  message(FATAL_ERROR "${PAGE}'s host steps differ from tervane-host's table:\n"
                      "page:\n${CMAKE_MATCH_1}\nhost:\n${want}")
endif()
