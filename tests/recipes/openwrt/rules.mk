# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# A stand-in for an OpenWrt tree's rules.mk, written from openwrt/openwrt's
# rules.mk (adc40054), include/hardening.mk (24800fab) and
# include/depends.mk (8f199a26): the folders, the target's tools and the
# flags that a package Makefile and cmake.mk read. The target: MIPS 24Kc with
# an external toolchain (Debian's cross compiler), CONFIG_DEBUG (-g3) unless
# told otherwise, and the hardening defaults (format security, the regular
# stack protector, FORTIFY_SOURCE=1, full relro).
# Left out: the .config and the target profiles; the toolchain built from
# source and ccache; DT_RELR (ld ignores it on MIPS); the host tools (mkhash
# is md5sum here, sstrip is strip); the licence and feed machinery.
empty :=
space := $(empty) $(empty)
merge = $(subst $(space),,$(1))
confvar = $(call merge,$(foreach v,$(1),$(if $($(v)),y,n)))

CONFIG_DEBUG ?= y
CONFIG_EXTERNAL_TOOLCHAIN := y
ARCH := mips
BUILD_DIR := $(TOPDIR)/build_dir/target-mips_24kc
STAGING_DIR := $(TOPDIR)/staging_dir/target-mips_24kc
STAGING_DIR_HOST := $(TOPDIR)/staging_dir/host
INCLUDE_DIR := $(TOPDIR)/include
TOOLCHAIN_ROOT_DIR := /usr/mips-linux-gnu

TARGET_CROSS := mips-linux-gnu-
TARGET_CC := $(TARGET_CROSS)gcc
TARGET_CXX := $(TARGET_CROSS)g++
TARGET_AR := $(TARGET_CROSS)gcc-ar
TARGET_NM := $(TARGET_CROSS)gcc-nm
TARGET_RANLIB := $(TARGET_CROSS)gcc-ranlib
HOSTCC := gcc
HOSTCXX := g++
STRIP := $(TARGET_CROSS)strip --strip-all

TARGET_OPTIMIZATION := -Os -pipe -mno-branch-likely -mips32r2 -mtune=24kc
EXTRA_OPTIMIZATION := -fno-caller-saves -fno-plt
TARGET_CFLAGS := $(TARGET_OPTIMIZATION)$(if $(CONFIG_DEBUG), -g3) $(EXTRA_OPTIMIZATION)
TARGET_CXXFLAGS = $(TARGET_CFLAGS)
TARGET_CPPFLAGS := -I$(STAGING_DIR)/usr/include -I$(STAGING_DIR)/include
TARGET_LDFLAGS := -L$(STAGING_DIR)/usr/lib -L$(STAGING_DIR)/lib
TARGET_CFLAGS += -Wformat -Werror=format-security -fstack-protector -D_FORTIFY_SOURCE=1
TARGET_CFLAGS += -Wl,-z,now -Wl,-z,relro
TARGET_LDFLAGS += -znow -zrelro

# One compile job per core unless told (CONFIG_PKG_BUILD_JOBS).
PKG_JOBS ?= -j$(shell nproc)
NINJA = $(shell command -v ninja) $(PKG_JOBS)

INSTALL_DIR := install -d -m0755
INSTALL_DATA := install -m0644
INSTALL_BIN := install -m0755
CP := cp -fpR
LN := ln -sf

# A subtree's files with their times, hashed: a changed file changes the
# hash.
DEP_FINDPARAMS := -x "*/.svn*" -x ".*" -x "*:*" -x "*\!*" -x "* *" -x "*/.*.swp"
find_md5 = find $(wildcard $(1)) -type f $(patsubst -x,-and -not -path,$(DEP_FINDPARAMS) $(2)) \
  -printf "%p%T@\n" | sort | md5sum | cut -d' ' -f1
