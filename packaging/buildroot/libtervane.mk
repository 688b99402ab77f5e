################################################################################
#
# libtervane
#
################################################################################

# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers

LIBTERVANE_VERSION = 1.0.0
LIBTERVANE_SITE = $(call qstrip,$(BR2_PACKAGE_LIBTERVANE_SITE))
LIBTERVANE_SITE_METHOD = local
LIBTERVANE_LICENSE = Apache-2.0
LIBTERVANE_LICENSE_FILES = LICENSE
LIBTERVANE_INSTALL_STAGING = YES
# The gateway's libhelp, libscapi and libfapi_mch ("gateway-platform" is a
# placeholder: name your platform's package).
LIBTERVANE_DEPENDENCIES = gateway-platform
# The gateway's platform libraries, from the staging sysroot; tests off.
LIBTERVANE_CONF_OPTS = -DTERVANE_PLATFORM_LIBS="help;scapi;fapi_mch" -DBUILD_TESTING=OFF

$(eval $(cmake-package))
