# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# A stand-in for an OpenWrt tree's rules.mk, written from its documented
# conventions: the folders and the target's tools and flags that a package
# Makefile reads. A MIPS 24Kc target with CONFIG_DEBUG (-g3).
ARCH := mips
BUILD_DIR := $(TOPDIR)/build_dir/target-mips_24kc
STAGING_DIR := $(TOPDIR)/staging_dir/target-mips_24kc
INCLUDE_DIR := $(TOPDIR)/include

TARGET_CROSS := mips-linux-gnu-
TARGET_CC := $(shell command -v $(TARGET_CROSS)gcc)
TARGET_CXX := $(shell command -v $(TARGET_CROSS)g++)
TARGET_AR := $(shell command -v $(TARGET_CROSS)gcc-ar)
TARGET_NM := $(shell command -v $(TARGET_CROSS)gcc-nm)
TARGET_RANLIB := $(shell command -v $(TARGET_CROSS)gcc-ranlib)
STRIP := $(shell command -v $(TARGET_CROSS)strip) --strip-all
TARGET_CFLAGS := -Os -pipe -mno-branch-likely -mips32r2 -mtune=24kc -fno-caller-saves -fno-plt -g3
TARGET_CFLAGS += -fstack-protector -D_FORTIFY_SOURCE=1
TARGET_LDFLAGS := -Wl,-z,now -Wl,-z,relro

INSTALL_DIR := install -d -m0755
INSTALL_DATA := install -m0644
INSTALL_BIN := install -m0755
CP := cp -fpR
LN := ln -sf
# CONFIG_PKG_BUILD_JOBS: one compile job per core unless told.
PKG_JOBS ?= -j$(shell nproc)
