# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# 64-bit ARM Linux, with Debian's cross toolchain.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(TERVANE_TRIPLE aarch64-linux-gnu)
set(TERVANE_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
