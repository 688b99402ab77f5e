# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# 32-bit big-endian MIPS Linux, the gateway's first target, with Debian's cross toolchain.
set(CMAKE_SYSTEM_PROCESSOR mips)
set(TERVANE_TRIPLE mips-linux-gnu)
set(TERVANE_QEMU qemu-mips)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
