# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# A stand-in for OpenWrt's include/cmake.mk, written from openwrt/openwrt's
# cmake.mk (01287753): configure in the package's build folder with the
# target's compilers and flags, Ninja, RelWithDebInfo under CONFIG_DEBUG and
# Release otherwise, each with its flags emptied but -DNDEBUG (those of
# RelWithDebInfo only where the package empties them), the staging's /usr
# and the toolchain's root as the only roots for libraries and headers, and
# no programs searched there; build and install with ninja.
# Left out: host builds, ccache, Rust and Corrosion, the Makefile generator.
PKG_INSTALL := 1
CMAKE_BINARY_DIR = $(PKG_BUILD_DIR)$(if $(CMAKE_BINARY_SUBDIR),/$(CMAKE_BINARY_SUBDIR))
CMAKE_SOURCE_DIR = $(PKG_BUILD_DIR)$(if $(CMAKE_SOURCE_SUBDIR),/$(CMAKE_SOURCE_SUBDIR))
CMAKE_FIND_ROOT_PATH := $(STAGING_DIR)/usr;$(TOOLCHAIN_ROOT_DIR)
CMAKE_SHARED_LDFLAGS := -Wl,-Bsymbolic-functions
CMAKE_OPTIONS += -DCMAKE_GENERATOR="Ninja"

define Build/Configure/Default
	mkdir -p $(CMAKE_BINARY_DIR)
	cd $(CMAKE_BINARY_DIR) && \
	CFLAGS="$(TARGET_CFLAGS) $(EXTRA_CFLAGS) $(TARGET_CPPFLAGS) $(EXTRA_CPPFLAGS)" \
	CXXFLAGS="$(TARGET_CXXFLAGS) $(EXTRA_CXXFLAGS) $(TARGET_CPPFLAGS) $(EXTRA_CPPFLAGS)" \
	LDFLAGS="$(TARGET_LDFLAGS) $(EXTRA_LDFLAGS)" \
	cmake --no-warn-unused-cli \
		-DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_VERSION=1 -DCMAKE_SYSTEM_PROCESSOR=$(ARCH) \
		-DCMAKE_BUILD_TYPE=$(if $(CONFIG_DEBUG),RelWithDebInfo,Release) \
		-DCMAKE_C_FLAGS_RELEASE="-DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-DNDEBUG" \
		-DCMAKE_C_COMPILER="$(shell command -v $(TARGET_CC))" \
		-DCMAKE_CXX_COMPILER="$(shell command -v $(TARGET_CXX))" \
		-DCMAKE_EXE_LINKER_FLAGS:STRING="$(TARGET_LDFLAGS)" \
		-DCMAKE_MODULE_LINKER_FLAGS:STRING="$(TARGET_LDFLAGS) $(CMAKE_SHARED_LDFLAGS)" \
		-DCMAKE_SHARED_LINKER_FLAGS:STRING="$(TARGET_LDFLAGS) $(CMAKE_SHARED_LDFLAGS)" \
		-DCMAKE_AR="$(shell command -v $(TARGET_AR))" -DCMAKE_NM="$(shell command -v $(TARGET_NM))" \
		-DCMAKE_RANLIB="$(shell command -v $(TARGET_RANLIB))" \
		-DCMAKE_FIND_ROOT_PATH="$(CMAKE_FIND_ROOT_PATH)" \
		-DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER \
		-DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY \
		-DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY \
		-DCMAKE_STRIP=: -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_PREFIX_PATH=$(STAGING_DIR) \
		-DCMAKE_SKIP_RPATH=TRUE -DCMAKE_EXPORT_NO_PACKAGE_REGISTRY=TRUE \
		-DCMAKE_FIND_USE_PACKAGE_REGISTRY=FALSE -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=FALSE \
		-DBUILD_TESTING=OFF \
		$(CMAKE_OPTIONS) $(CMAKE_SOURCE_DIR)
endef

define Build/Compile/Default
	$(NINJA) -C $(CMAKE_BINARY_DIR) $(1)
endef

define Build/Install/Default
	DESTDIR="$(PKG_INSTALL_DIR)" $(NINJA) -C $(CMAKE_BINARY_DIR) install
endef

define Build/InstallDev/cmake
	$(INSTALL_DIR) $(1)
	$(CP) $(PKG_INSTALL_DIR)/* $(1)/
endef

Build/InstallDev = $(if $(CMAKE_INSTALL),$(Build/InstallDev/cmake))
