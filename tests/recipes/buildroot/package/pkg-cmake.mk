# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# A stand-in for Buildroot's cmake-package infrastructure, written from
# buildroot/buildroot's package/pkg-cmake.mk, package/pkg-generic.mk and
# support/misc/toolchainfile.cmake.in (e991fa07): the per-package folders
# filled from the dependencies, the local site synced, the licence files'
# hashes checked, then configure in the source folder itself (the in-source
# build every package gets unless it says otherwise), with the toolchain
# file's Release and its emptied per-type flags, the options every cmake
# package gets and then $(PKG)_CONF_OPTS, no C++ compiler without
# BR2_INSTALL_LIBSTDCPP; build; install to staging and target with DESTDIR.
# Left out: downloads and extraction, patches, the ninja back end, host
# packages, legal-info, the hooks.
define cmake-package-inner
$(2)_SRCDIR := $(BUILD_DIR)/$(1)-$$($(2)_VERSION)
$(2)_SUPPORTS_IN_SOURCE_BUILD ?= YES
$(2)_BUILDDIR := $$($(2)_SRCDIR)$$(if $$(filter NO,$$($(2)_SUPPORTS_IN_SOURCE_BUILD)),/buildroot-build)
$(2)_INSTALL_STAGING ?= NO
$(2)_INSTALL_TARGET ?= YES
$(2)_PPD := $(PER_PACKAGE_DIR)/$(1)
$(2)_PPD_STAGING := $$($(2)_PPD)/host/$(STAGING_SUBDIR)

$(1): $$(foreach dep,$$($(2)_DEPENDENCIES),$(PER_PACKAGE_DIR)/$$(dep)/.stamp_installed)
	$$(if $$(filter local,$$($(2)_SITE_METHOD)),,$$(error $(1): only the local site method here))
	rm -rf $$($(2)_SRCDIR) $$($(2)_PPD)
	mkdir -p $$($(2)_SRCDIR) $$($(2)_PPD_STAGING) $$($(2)_PPD)/target
	$$(foreach dep,$$($(2)_DEPENDENCIES),rsync -a --exclude '.stamp_*' $(PER_PACKAGE_DIR)/$$(dep)/ $$($(2)_PPD)/ &&) true
	rsync -au --chmod=u=rwX,go=rX --exclude .git $$(call qstrip,$$($(2)_SITE))/ $$($(2)_SRCDIR)
	for file in $$($(2)_LICENSE_FILES); do \
	  sum=$$$$(sha256sum $$($(2)_SRCDIR)/$$$$file | cut -d' ' -f1); \
	  grep -Eq "^sha256 +$$$$sum +$$$$file$$$$" $(pkgdir)$(1).hash || \
	    { echo "ERROR: $$$$file has wrong sha256 hash or none in $(1).hash"; exit 1; }; \
	done
	mkdir -p $$($(2)_PPD)/host/share/buildroot
	printf '%s\n' 'set(CMAKE_SYSTEM_NAME Linux)' 'set(CMAKE_SYSTEM_PROCESSOR mips)' \
	  'set(CMAKE_C_COMPILER $(TARGET_CROSS)gcc)' 'set(CMAKE_CXX_COMPILER $(TARGET_CROSS)g++)' \
	  'set(CMAKE_C_FLAGS "$(TARGET_CFLAGS)" CACHE STRING "Buildroot CFLAGS")' \
	  'set(CMAKE_CXX_FLAGS "$(TARGET_CFLAGS)" CACHE STRING "Buildroot CXXFLAGS")' \
	  'set(CMAKE_C_FLAGS_RELEASE " -DNDEBUG" CACHE STRING "Release CFLAGS")' \
	  'set(CMAKE_CXX_FLAGS_RELEASE " -DNDEBUG" CACHE STRING "Release CXXFLAGS")' \
	  'set(CMAKE_SHARED_LINKER_FLAGS "$(TARGET_LDFLAGS)" CACHE STRING "Buildroot LDFLAGS")' \
	  'set(CMAKE_BUILD_TYPE Release CACHE STRING "Buildroot build configuration")' \
	  'set(CMAKE_INSTALL_SO_NO_EXE 0)' \
	  'set(CMAKE_FIND_ROOT_PATH $$($(2)_PPD_STAGING))' \
	  'set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)' \
	  'set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)' \
	  'set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)' \
	  >$$($(2)_PPD)/host/share/buildroot/toolchainfile.cmake
	mkdir -p $$($(2)_BUILDDIR) && cd $$($(2)_BUILDDIR) && rm -f CMakeCache.txt && \
	$$(if $$(BR2_INSTALL_LIBSTDCPP),,CXX=/bin/false) \
	$(BR2_CMAKE) $$($(2)_SRCDIR) -G "Unix Makefiles" \
	  -DCMAKE_TOOLCHAIN_FILE="$$($(2)_PPD)/host/share/buildroot/toolchainfile.cmake" \
	  -DCMAKE_INSTALL_PREFIX="/usr" -DCMAKE_INSTALL_RUNSTATEDIR="/run" -DCMAKE_COLOR_MAKEFILE=OFF \
	  -DBUILD_DOC=OFF -DBUILD_DOCS=OFF -DBUILD_EXAMPLE=OFF -DBUILD_EXAMPLES=OFF \
	  -DBUILD_TEST=OFF -DBUILD_TESTS=OFF -DBUILD_TESTING=OFF -DBUILD_SHARED_LIBS=ON \
	  $$($(2)_CONF_OPTS)
	$(BR2_CMAKE) --build $$($(2)_BUILDDIR) -j$(PARALLEL_JOBS)
	$$(if $$(filter YES,$$($(2)_INSTALL_STAGING)),DESTDIR=$$($(2)_PPD_STAGING) $(BR2_CMAKE) --install $$($(2)_BUILDDIR))
	$$(if $$(filter YES,$$($(2)_INSTALL_TARGET)),DESTDIR=$$($(2)_PPD)/target $(BR2_CMAKE) --install $$($(2)_BUILDDIR))
	touch $$($(2)_PPD)/.stamp_installed
endef
cmake-package = $(call cmake-package-inner,$(pkgname),$(call UPPERCASE,$(pkgname)))
