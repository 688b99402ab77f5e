# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
SUMMARY = "Multicast service library of a home gateway"
DESCRIPTION = "A plug-in that the gateway's service framework loads: it keeps \
mcastd, /tmp/mcast.conf and the bridge's snooping switches in step with the \
framework's settings."
LICENSE = "Apache-2.0"
LIC_FILES_CHKSUM = "file://LICENSE;md5=3b83ef96387f14655fc854ddc3c6bd57"

# The release's source from a Git server of yours: "git.invalid" is a
# placeholder. Set LIBTERVANE_GIT to your server and SRCREV to the
# release's commit in your layer's bbappend or in local.conf.
LIBTERVANE_GIT ?= "git://git.invalid/libtervane.git;protocol=https;branch=main"
# Unpacked where each release's default S looks: ${WORKDIR}/${BP} up to
# scarthgap, ${UNPACKDIR}/${BP} since (which refuses S = "${WORKDIR}/git").
SRC_URI = "${LIBTERVANE_GIT};destsuffix=${BP}"

# Without a commit the recipe steps aside, instead of halting the parse of
# every target.
python () {
    if d.getVar("SRCREV") in (None, "", "INVALID"):
        raise bb.parse.SkipRecipe("set SRCREV to the release's commit")
}

# The gateway's platform libraries, provided by the platform's own recipe
# ("gateway-platform" is a placeholder: name yours). They carry no soname,
# so the run-time dependency is declared, not detected.
DEPENDS = "gateway-platform"
RDEPENDS:${PN} += "gateway-platform"

inherit cmake

# The class passes the toolchain file and the debug prefix maps (to
# /usr/src/debug/${PN}/${PV}); -dbg and -src packages then find the sources.
# It passes no CMAKE_BUILD_TYPE: the distribution's flags decide.
EXTRA_OECMAKE = "-DTERVANE_PLATFORM_LIBS='help;scapi;fapi_mch' -DBUILD_TESTING=OFF"

# The framework opens libtervane.so: the plug-in's main package ships it.
FILES_SOLIBSDEV = ""
FILES:${PN} += "${libdir}/libtervane.so"
INSANE_SKIP:${PN} += "dev-so"
