# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# Fails when the shipped library needs the C++ runtime, exports anything but
# its public names or runs code at load time. Run after every link, and as a
# test.
execute_process(COMMAND ${READELF} -d ${LIBRARY} OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${dynamic}")
foreach(entry IN LISTS needed)
  if(entry MATCHES "libstdc\\+\\+|libgcc_s")
    message(FATAL_ERROR "${LIBRARY} needs the C++ runtime: ${entry}")
  endif()
  # A path here would be the build machine's, not the gateway's.
  if(entry MATCHES "/")
    message(FATAL_ERROR "${LIBRARY} needs a library by path: ${entry}")
  endif()
endforeach()

# Nothing of ours runs at load time: the only constructor is the C
# runtime's own frame_dummy, one pointer wide.
execute_process(COMMAND ${READELF} -h ${LIBRARY} OUTPUT_VARIABLE header)
if(header MATCHES "ELF32")
  set(pointer 4)
else()
  set(pointer 8)
endif()
if(dynamic MATCHES "\\(INIT_ARRAYSZ\\)[ ]+([0-9]+)")
  if(CMAKE_MATCH_1 GREATER pointer)
    message(FATAL_ERROR "${LIBRARY} runs ${CMAKE_MATCH_1} bytes of constructors at load time")
  endif()
endif()

execute_process(COMMAND ${NM} -D --undefined-only ${LIBRARY} OUTPUT_VARIABLE undefined)
# __cxa_finalize is libc's and every shared object's; the rest would be the
# C++ runtime.
string(REGEX MATCHALL "[^\n ]*(_ZSt|__cxa|_Znw|_Zna|_Zdl|_Zda|__gxx)[^\n ]*" runtime "${undefined}")
list(FILTER runtime EXCLUDE REGEX "^__cxa_finalize(@|$)")
if(runtime)
  message(FATAL_ERROR "${LIBRARY} uses C++ runtime symbols: ${runtime}")
endif()

# libc's sched_* wrappers answer ENOSYS on musl: the library asks the kernel
# itself.
string(REGEX MATCHALL "[^\n ]*sched_[a-z]+[^\n ]*" wrappers "${undefined}")
if(wrappers)
  message(FATAL_ERROR "${LIBRARY} calls libc's scheduling wrappers: ${wrappers}")
endif()

# Every export carries a version node TERVANE_1.N (1.0, or a later minor
# release's node that inherits it), which nm lists too.
execute_process(COMMAND ${NM} -D --defined-only --format=posix ${LIBRARY} OUTPUT_VARIABLE defined)
string(REGEX MATCHALL "(^|\n)[^ \n]+" names "${defined}")
set(exported "")
foreach(name IN LISTS names)
  string(STRIP "${name}" name)
  # The node's own symbol: GNU nm names it bare, llvm-nm with its version.
  if(name MATCHES "^TERVANE_1\\.[0-9]+(@@TERVANE_1\\.[0-9]+)?$")
    continue()
  endif()
  if(NOT name MATCHES "^(.+)@@TERVANE_1\\.[0-9]+$")
    message(FATAL_ERROR "${LIBRARY} exports ${name} outside the version nodes TERVANE_1.N")
  endif()
  list(APPEND exported "${CMAKE_MATCH_1}")
endforeach()
list(SORT exported)
set(expected _sl_id depends notify pxSlToCall sl_mcastSetParamToConf sl_mcast_handler
    supported unlibtervaneLogLevel unlibtervaneLogType)
list(SORT expected)
if(NOT exported STREQUAL expected)
  message(FATAL_ERROR "exports differ\n  got:      ${exported}\n  expected: ${expected}")
endif()
# Nothing ships that the library never calls: the link drops unreached
# sections, such as the entry points only the tests use.
execute_process(COMMAND ${NM} -C ${LIBRARY} OUTPUT_VARIABLE all_symbols ERROR_QUIET)
foreach(unreached IN ITEMS "tervane::forget_daemon")
  string(FIND "${all_symbols}" "${unreached}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${LIBRARY} holds ${unreached}, which nothing in it calls")
  endif()
endforeach()

list(TRANSFORM needed REPLACE "Shared library: \\[([^]]+)\\]" "\\1")
message(STATUS "${LIBRARY}: needs ${needed}; exports ${exported}")
