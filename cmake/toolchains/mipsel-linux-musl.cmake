# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# 32-bit little-endian MIPS Linux with musl, as OpenWrt and many gateways
# run it: Debian's mipsel cross compiler over musl-dev:mipsel, through
# musl's own specs file. As on x86-64 (x86_64-linux-musl.cmake), C++ is
# compiled against musl's headers and the cross compiler's header-only
# libstdc++, and linked as C: the library needs no C++ runtime.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR mipsel)
set(CMAKE_C_COMPILER mipsel-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER mipsel-linux-gnu-g++)

set(TERVANE_MUSL_SPECS /usr/lib/mipsel-linux-musl/musl-gcc.specs)
set(CMAKE_C_FLAGS_INIT "-specs ${TERVANE_MUSL_SPECS}")
execute_process(COMMAND mipsel-linux-gnu-g++ -dumpversion OUTPUT_VARIABLE gxx_version
                OUTPUT_STRIP_TRAILING_WHITESPACE)
set(CMAKE_CXX_FLAGS_INIT
    "-specs ${TERVANE_MUSL_SPECS} -isystem /usr/mipsel-linux-gnu/include/c++/${gxx_version} \
-isystem /usr/mipsel-linux-gnu/include/c++/${gxx_version}/mipsel-linux-gnu \
'-D__GLIBC_PREREQ(a,b)=0'")
set(CMAKE_CXX_CREATE_SHARED_LIBRARY
    "<CMAKE_C_COMPILER> <CMAKE_SHARED_LIBRARY_C_FLAGS> -specs ${TERVANE_MUSL_SPECS} <LINK_FLAGS> \
<CMAKE_SHARED_LIBRARY_CREATE_C_FLAGS> <SONAME_FLAG><TARGET_SONAME> -o <TARGET> <OBJECTS> \
<LINK_LIBRARIES>")
set(CMAKE_CXX_LINK_EXECUTABLE
    "<CMAKE_C_COMPILER> -specs ${TERVANE_MUSL_SPECS} <LINK_FLAGS> <OBJECTS> -o <TARGET> \
<LINK_LIBRARIES>")
set(CMAKE_FIND_ROOT_PATH /usr/lib/mipsel-linux-musl)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
