# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# The version macros in the installed header must say what project(VERSION)
# says: a framework checks them at compile time.
file(STRINGS ${PROJECT_SOURCE_DIR}/include/tervane/tervane.h tervane_version_lines
     REGEX "^#define TERVANE_VERSION_(MAJOR|MINOR|PATCH|STRING) ")
set(tervane_header_version "")
foreach(part MAJOR MINOR PATCH STRING)
  string(REGEX MATCH "#define TERVANE_VERSION_${part} \"?([0-9.]+)\"?" match
         "${tervane_version_lines}")
  list(APPEND tervane_header_version "${CMAKE_MATCH_1}")
endforeach()
set(tervane_want "${PROJECT_VERSION_MAJOR};${PROJECT_VERSION_MINOR};${PROJECT_VERSION_PATCH}")
list(APPEND tervane_want "${PROJECT_VERSION}")
if(NOT tervane_header_version STREQUAL tervane_want)
  message(FATAL_ERROR "include/tervane/tervane.h says version ${tervane_header_version}, "
                      "project() says ${tervane_want}")
endif()
