# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# A stand-in for OpenWrt's cmake.mk: configure in a folder of the package's
# build folder with the target's compilers and flags and the staging dir as
# the only root for libraries and headers; build and install with ninja.
CMAKE_BINARY_SUBDIR ?= openwrt-build
CMAKE_BINARY_DIR ?= $(PKG_BUILD_DIR)/$(CMAKE_BINARY_SUBDIR)
CMAKE_SOURCE_DIR ?= $(PKG_BUILD_DIR)/$(CMAKE_SOURCE_SUBDIR)
NINJA := $(shell command -v ninja)

define Build/Configure/Default
	mkdir -p $(CMAKE_BINARY_DIR)
	cd $(CMAKE_BINARY_DIR) && \
	CFLAGS="$(TARGET_CFLAGS)" CXXFLAGS="$(TARGET_CFLAGS)" LDFLAGS="$(TARGET_LDFLAGS)" \
	cmake -G Ninja -DCMAKE_MAKE_PROGRAM=$(NINJA) \
		-DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_VERSION=1 -DCMAKE_SYSTEM_PROCESSOR=$(ARCH) \
		-DCMAKE_BUILD_TYPE=Release \
		-DCMAKE_C_FLAGS_RELEASE="-DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-DNDEBUG" \
		-DCMAKE_C_COMPILER="$(TARGET_CC)" -DCMAKE_CXX_COMPILER="$(TARGET_CXX)" \
		-DCMAKE_AR="$(TARGET_AR)" -DCMAKE_NM="$(TARGET_NM)" -DCMAKE_RANLIB="$(TARGET_RANLIB)" \
		-DCMAKE_FIND_ROOT_PATH="$(STAGING_DIR)" \
		-DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=BOTH \
		-DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY \
		-DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY \
		-DCMAKE_STRIP=: -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_PREFIX_PATH="$(STAGING_DIR)" \
		-DCMAKE_SKIP_RPATH=TRUE -DCMAKE_INSTALL_LIBDIR=lib \
		$(CMAKE_OPTIONS) $(CMAKE_SOURCE_DIR)
endef

define Build/Compile/Default
	$(NINJA) -C $(CMAKE_BINARY_DIR) $(PKG_JOBS)
endef

define Build/Install/Default
	DESTDIR="$(PKG_INSTALL_DIR)" $(NINJA) -C $(CMAKE_BINARY_DIR) $(PKG_JOBS) install
endef

define Build/InstallDev/cmake
	$(INSTALL_DIR) $(1)
	$(CP) $(PKG_INSTALL_DIR)/* $(1)/
endef
ifdef CMAKE_INSTALL
Build/InstallDev = $(call Build/InstallDev/cmake,$(1))
endif
