# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# x86-64 Linux with musl, as many gateways run it, from Debian's musl-tools.
# The library needs no C++ runtime, only the header-only parts of libstdc++:
# C++ is compiled by the build machine's g++ against musl's headers, and
# everything is linked by musl-gcc. libstdc++'s configuration header asks
# glibc's __GLIBC_PREREQ, which is false on musl.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER musl-gcc)
set(CMAKE_CXX_COMPILER g++)

set(TERVANE_MUSL_SPECS /usr/lib/x86_64-linux-musl/musl-gcc.specs)
execute_process(COMMAND g++ -dumpversion OUTPUT_VARIABLE gxx_version
                OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND g++ -dumpmachine OUTPUT_VARIABLE gxx_machine
                OUTPUT_STRIP_TRAILING_WHITESPACE)
set(CMAKE_CXX_FLAGS_INIT
    "-specs ${TERVANE_MUSL_SPECS} -isystem /usr/include/c++/${gxx_version} \
-isystem /usr/include/${gxx_machine}/c++/${gxx_version} '-D__GLIBC_PREREQ(a,b)=0'")
# No libstdc++ at link time: C++ objects are linked as C ones are.
set(CMAKE_CXX_CREATE_SHARED_LIBRARY
    "<CMAKE_C_COMPILER> <CMAKE_SHARED_LIBRARY_C_FLAGS> <LINK_FLAGS> \
<CMAKE_SHARED_LIBRARY_CREATE_C_FLAGS> <SONAME_FLAG><TARGET_SONAME> -o <TARGET> <OBJECTS> \
<LINK_LIBRARIES>")
set(CMAKE_CXX_LINK_EXECUTABLE
    "<CMAKE_C_COMPILER> <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES>")
set(CMAKE_FIND_ROOT_PATH /usr/lib/x86_64-linux-musl)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
