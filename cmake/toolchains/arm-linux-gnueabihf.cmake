# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# 32-bit ARM Linux, hard-float EABI, with Debian's cross toolchain.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(TERVANE_TRIPLE arm-linux-gnueabihf)
set(TERVANE_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
