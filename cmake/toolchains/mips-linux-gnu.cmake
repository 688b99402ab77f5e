# SPDX-License-Identifier: Apache-2.0
# 32-bit big-endian MIPS Linux, the gateway's target, with Debian's cross
# toolchain. Programs built here run under qemu-mips with the cross sysroot.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR mips)

set(CMAKE_C_COMPILER mips-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER mips-linux-gnu-g++)

set(TERVANE_SYSROOT /usr/mips-linux-gnu)
set(CMAKE_FIND_ROOT_PATH ${TERVANE_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-mips -L ${TERVANE_SYSROOT})
