# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# A stand-in for OpenWrt's package.mk: the build steps of one package, in
# the order and with the folders the real one uses. Build/Install runs only
# with PKG_INSTALL; Package/NAME/install gets the package's own folder.
PKG_BUILD_DIR ?= $(BUILD_DIR)/$(PKG_NAME)-$(PKG_VERSION)
PKG_INSTALL_DIR ?= $(PKG_BUILD_DIR)/ipkg-install
# As OpenWrt does for reproducible builds: macros only.
TARGET_CFLAGS += -fmacro-prefix-map=$(PKG_BUILD_DIR)=$(PKG_NAME)-$(PKG_VERSION)

Build/Prepare = $(error $(PKG_NAME): no Build/Prepare and no source tarball in this stand-in)
Build/Configure = $(call Build/Configure/Default)
Build/Compile = $(call Build/Compile/Default)
Build/Install = $(call Build/Install/Default)
Build/InstallDev =

# The package's files, as ipkg-build would pack them: ELF files stripped
# as rstrip.sh does.
define BuildPackage
compile:
	rm -rf $(PKG_BUILD_DIR)
	mkdir -p $(PKG_BUILD_DIR)
	$$(call Build/Prepare)
	$$(call Build/Configure)
	$$(call Build/Compile)
	$$(if $$(PKG_INSTALL),$$(call Build/Install))
	$$(call Build/InstallDev,$(STAGING_DIR))
	rm -rf $(PKG_BUILD_DIR)/ipkg-$(ARCH)/$(1)
	mkdir -p $(PKG_BUILD_DIR)/ipkg-$(ARCH)/$(1)
	$$(call Package/$(1)/install,$(PKG_BUILD_DIR)/ipkg-$(ARCH)/$(1))
	find $(PKG_BUILD_DIR)/ipkg-$(ARCH)/$(1) -type f -name '*.so*' -exec $(STRIP) {} +
endef
