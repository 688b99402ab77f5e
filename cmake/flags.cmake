# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# Flag bundles: every target says which of them it uses.

# Warnings for our own code; errors with TERVANE_WERROR. clang before 14
# still warns on a variadic macro called with no variadic argument, which
# C++20 allows.
add_library(tervane_warnings INTERFACE)
target_compile_options(tervane_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
  -Wcast-align -Wformat=2 -Wundef -Wnull-dereference
  $<$<CXX_COMPILER_ID:Clang>:-Wno-gnu-zero-variadic-macro-arguments>
  $<$<BOOL:${TERVANE_WERROR}>:-Werror>)

# What the shipped library may use: no exceptions, no RTTI, nothing exported
# unless marked. No path of the build machine reaches it (__FILE__, debug
# information, also where -flto makes it at link time): two builds from two
# folders give the same library, build-id included.
# A distribution that maps the paths itself (Yocto maps them to
# /usr/src/debug/PN/PV for its -dbg and -src packages) keeps its own maps,
# kind by kind: our debug map steps aside for its debug or file map, our
# macro map for its macro or file map. OpenWrt maps only the macros, so
# the debug information still gets ours.
set(tervane_flags "${CMAKE_C_FLAGS} ${CMAKE_CXX_FLAGS}")
set(tervane_prefix_maps)
foreach(kind debug macro)
  if(NOT tervane_flags MATCHES "-f(file|${kind})-prefix-map=")
    list(APPEND tervane_prefix_maps -f${kind}-prefix-map=${PROJECT_SOURCE_DIR}=.
                                    -f${kind}-prefix-map=${PROJECT_BINARY_DIR}=.)
  endif()
endforeach()
add_library(tervane_embedded INTERFACE)
target_link_options(tervane_embedded INTERFACE ${tervane_prefix_maps})
# Each function and datum in a section of its own, so that the link's
# --gc-sections drops whatever nothing in the library reaches.
target_compile_options(tervane_embedded INTERFACE
  -fvisibility=hidden -ffunction-sections -fdata-sections
  ${tervane_prefix_maps}
  $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti -fvisibility-inlines-hidden -fno-threadsafe-statics>)

# Sanitizer builds: TERVANE_SANITIZE lists the sanitizers, e.g.
# "address,undefined". Every target gets them, so that the shipped library is
# checked as it runs inside the tests. vptr checking needs RTTI, which the
# library does without.
set(TERVANE_SANITIZE "" CACHE STRING "Sanitizers for every target, e.g. address,undefined")
if(TERVANE_SANITIZE)
  add_compile_options(-fsanitize=${TERVANE_SANITIZE} -fno-sanitize=vptr
                      -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${TERVANE_SANITIZE} -fno-sanitize=vptr)
  add_compile_definitions(TERVANE_SANITIZED=1)
endif()
