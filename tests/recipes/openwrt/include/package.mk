# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# A stand-in for OpenWrt's include/package.mk, written from openwrt/openwrt's
# package.mk (7a1f4c50): one package's build in stamped steps. The prepare
# stamp's name hashes the package's folder and PKG_FILE_DEPENDS, so that an
# edit there prepares, configures and builds anew; otherwise a second
# "compile" does nothing. Build/Install runs only with PKG_INSTALL;
# Package/NAME/install gets the package's own folder, whose ELF files are
# stripped as rstrip.sh does.
# Left out: downloads and quilt, USE_SOURCE_DIR and USE_GIT_TREE, the
# autorebuild check of the build folder itself, the hooks, the .ipk
# archive and its control files, the staging's file list.
PKG_BUILD_DIR ?= $(BUILD_DIR)/$(PKG_NAME)-$(PKG_VERSION)
PKG_INSTALL_DIR ?= $(PKG_BUILD_DIR)/ipkg-install
# A macro-only map, as a tree built for reproducibility may pass: the
# library must still map its debug information itself.
TARGET_CFLAGS += -fmacro-prefix-map=$(PKG_BUILD_DIR)=$(PKG_NAME)-$(PKG_VERSION)

STAMP_PREPARED = $(PKG_BUILD_DIR)/.prepared_$(shell $(call find_md5,$(CURDIR) $(PKG_FILE_DEPENDS),))
STAMP_CONFIGURED := $(PKG_BUILD_DIR)/.configured_$(call confvar,$(PKG_CONFIG_DEPENDS))
STAMP_BUILT := $(PKG_BUILD_DIR)/.built

Build/Prepare = $(error $(PKG_NAME): no Build/Prepare and no source tarball in this stand-in)
Build/Configure = $(call Build/Configure/Default)
Build/Compile = $(call Build/Compile/Default)
Build/Install = $(call Build/Install/Default)

define BuildPackage
$(STAMP_PREPARED):
	rm -rf $(PKG_BUILD_DIR)
	mkdir -p $(PKG_BUILD_DIR)
	$$(call Build/Prepare)
	touch $$@

$(STAMP_CONFIGURED): $(STAMP_PREPARED)
	$$(call Build/Configure)
	touch $$@

$(STAMP_BUILT): $(STAMP_CONFIGURED)
	$$(call Build/Compile)
	$$(if $$(PKG_INSTALL),$$(call Build/Install))
	touch $$@

$(PKG_BUILD_DIR)/.pkgdir/$(1): $(STAMP_BUILT)
	$$(call Build/InstallDev,$(STAGING_DIR))
	rm -rf $(PKG_BUILD_DIR)/ipkg-$(ARCH)/$(1)
	mkdir -p $(PKG_BUILD_DIR)/ipkg-$(ARCH)/$(1) $(PKG_BUILD_DIR)/.pkgdir
	$$(call Package/$(1)/install,$(PKG_BUILD_DIR)/ipkg-$(ARCH)/$(1))
	find $(PKG_BUILD_DIR)/ipkg-$(ARCH)/$(1) -type f -name '*.so*' -exec $(STRIP) {} +
	touch $$@

compile: $(PKG_BUILD_DIR)/.pkgdir/$(1)
prepare: $(STAMP_PREPARED)
configure: $(STAMP_CONFIGURED)
.PHONY: compile prepare configure
endef
