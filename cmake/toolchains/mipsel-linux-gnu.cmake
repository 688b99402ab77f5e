# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# 32-bit little-endian MIPS Linux, with Debian's cross toolchain.
set(CMAKE_SYSTEM_PROCESSOR mipsel)
set(TERVANE_TRIPLE mipsel-linux-gnu)
set(TERVANE_QEMU qemu-mipsel)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
