#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
"""A stand-in for bitbake building one cmake recipe of a layer for a MIPS
target, written from oe-core's meta/conf/bitbake.conf,
meta/classes-recipe/cmake.bbclass and meta/classes-global/insane.bbclass and
bitbake's lib/bb/fetch2/git.py and lib/bb/cookerdata.py, on two release
lines: scarthgap (openembedded-core 543550522f with bitbake 2.8, 0880963fe)
and wrynose (openembedded-core ef022bf82d with bitbake 2.18, fae9db316). It keeps what decides whether a recipe builds: the layer's
LAYERSERIES_COMPAT against the release, the recipe's variables over
bitbake.conf's defaults, its anonymous Python functions (which may skip it),
the git fetch at SRCREV into the release's unpack folder (WORKDIR on
scarthgap; UNPACKDIR, "${WORKDIR}/sources", on wrynose, whose unpack QA
refuses S = "${WORKDIR}/git" and any S under WORKDIR), configure, compile
and install as the cmake class runs them, the sysroot of the recipe's
DEPENDS only, the package split by PACKAGES and FILES with the dev-so and
installed-vs-shipped checks, and an image holding the main package and its
run-time dependencies, where every library a file needs must be found.

Left out: inline Python (${@...}), overrides other than :append, :prepend
and :remove, task signatures and sstate, the toolchain's own recipes (the
host's cross compiler stands in), -fcanon-prefix-map (GCC 13 on; the cross
compiler here is GCC 12), and every QA check but those named; anonymous
functions see only d.getVar and bb.parse.SkipRecipe.

Usage: yocto_build.py RELEASE LAYER PN TOPDIR [VAR=VALUE...]
The assignments are what a layer's bbappend or local.conf sets. Recipes
already built are folders TOPDIR/components/NAME holding their files."""
import fnmatch
import glob
import os
import re
import shlex
import shutil
import subprocess
import sys

CROSS = "mips-linux-gnu-"
# What the toolchain's own packages give an image.
LIBC = {"libc.so.6", "libm.so.6", "ld.so.1", "libgcc_s.so.1", "libstdc++.so.6", "libdl.so.2",
        "libpthread.so.0"}

DEFAULTS = """
prefix = "/usr"
exec_prefix = "/usr"
base_libdir = "/lib"
libdir = "${prefix}/lib"
includedir = "${prefix}/include"
datadir = "${prefix}/share"
docdir = "${datadir}/doc"
mandir = "${datadir}/man"
infodir = "${datadir}/info"
bindir = "${prefix}/bin"
sbindir = "${prefix}/sbin"
libexecdir = "${prefix}/libexec"
sysconfdir = "/etc"
BP = "${PN}-${PV}"
WORKDIR = "${TOPDIR}/tmp/work/mips32r2-poky-linux/${PN}/${PV}"
B = "${WORKDIR}/build"
D = "${WORKDIR}/image"
SRCREV = "INVALID"
STAGING_DIR_HOST = "${WORKDIR}/recipe-sysroot"
STAGING_DIR_NATIVE = "${WORKDIR}/recipe-sysroot-native"
TARGET_DBGSRC_DIR = "/usr/src/debug/${PN}/${PV}"
SECURITY_CFLAGS = "-fstack-protector-strong -O2 -D_FORTIFY_SOURCE=2 -Wformat -Wformat-security \
 -Werror=format-security"
TARGET_CFLAGS = "-O2 -pipe -g -feliminate-unused-debug-types ${DEBUG_PREFIX_MAP} ${SECURITY_CFLAGS}"
TARGET_LDFLAGS = "-Wl,-O1 -Wl,--hash-style=gnu -Wl,--as-needed -fstack-protector-strong \
 -Wl,-z,relro,-z,now"
SOLIBS = ".so.*"
SOLIBSDEV = ".so"
FILES_SOLIBSDEV ?= "${base_libdir}/lib*${SOLIBSDEV} ${libdir}/lib*${SOLIBSDEV}"
PACKAGES = "${PN}-src ${PN}-dbg ${PN}-staticdev ${PN}-dev ${PN}-doc ${PN}-locale ${PN}"
FILES:${PN} = "${bindir}/* ${sbindir}/* ${libexecdir}/* ${libdir}/lib*${SOLIBS} ${sysconfdir} \
 ${base_libdir}/*${SOLIBS} ${datadir}/${PN} ${libdir}/${PN}/*"
FILES:${PN}-dbg = "/usr/lib/debug /usr/src/debug"
FILES:${PN}-staticdev = "${libdir}/*.a ${base_libdir}/*.a ${libdir}/${PN}/*.a"
FILES:${PN}-dev = "${includedir} ${FILES_SOLIBSDEV} ${libdir}/*.la ${libdir}/*.o \
 ${libdir}/pkgconfig ${datadir}/pkgconfig ${datadir}/aclocal ${libdir}/cmake ${datadir}/cmake"
FILES:${PN}-doc = "${docdir} ${mandir} ${infodir}"
FILES:${PN}-locale = "${datadir}/locale"
INSANE_SKIP:${PN} = ""
RDEPENDS:${PN} = ""
DEPENDS = ""
EXTRA_OECMAKE = ""
"""

# What differs between the release lines.
RELEASES = {
    "scarthgap": """
S = "${WORKDIR}/${BP}"
BB_GIT_DEFAULT_DESTSUFFIX = "git"
DEBUG_PREFIX_MAP = "-fmacro-prefix-map=${S}=${TARGET_DBGSRC_DIR} \\
 -fdebug-prefix-map=${S}=${TARGET_DBGSRC_DIR} \\
 -fmacro-prefix-map=${B}=${TARGET_DBGSRC_DIR} \\
 -fdebug-prefix-map=${B}=${TARGET_DBGSRC_DIR} \\
 -fdebug-prefix-map=${STAGING_DIR_HOST}= -fmacro-prefix-map=${STAGING_DIR_HOST}= \\
 -fdebug-prefix-map=${STAGING_DIR_NATIVE}= -fmacro-prefix-map=${STAGING_DIR_NATIVE}="
""",
    "wrynose": """
UNPACKDIR = "${WORKDIR}/sources"
S = "${UNPACKDIR}/${BP}"
BB_GIT_DEFAULT_DESTSUFFIX = "${BP}"
DEBUG_PREFIX_MAP = "-ffile-prefix-map=${S}=${TARGET_DBGSRC_DIR} \\
 -ffile-prefix-map=${B}=${TARGET_DBGSRC_DIR} \\
 -ffile-prefix-map=${STAGING_DIR_HOST}= -ffile-prefix-map=${STAGING_DIR_NATIVE}="
""",
}

CLASSES = {
    # The cmake class: its tools come from the host here.
    "cmake": 'OECMAKE_SOURCEPATH = "${S}"\nDEPENDS:append = " cmake-native ninja-native"\n',
}


class SkipRecipe(Exception):
    """bb.parse.SkipRecipe: the recipe steps aside, and parsing goes on."""


class Recipe:
    def __init__(self):
        self.vars = {}
        self.anonymous = []  # anonymous Python functions, run once parsed

    def getVar(self, name):  # noqa: N802 (the datastore's name for it)
        return self.get(name) if name in self.vars else None

    def finalise(self):
        """Runs the anonymous functions, as bitbake does once a recipe and
        what local.conf sets are parsed: with d and bb.parse.SkipRecipe."""
        bb = type("bb", (), {"parse": type("parse", (), {"SkipRecipe": SkipRecipe})})
        for body in self.anonymous:
            exec(compile("def anonymous(d):\n" + body, "anonymous", "exec"), {"bb": bb}, scope := {})
            scope["anonymous"](self)

    def expand(self, value, depth=0):
        if depth > 20:
            sys.exit("yocto: %s expands without end" % value)
        if "${@" in value:
            sys.exit("yocto: inline Python is not supported here: %s" % value)
        new = re.sub(r"\$\{([A-Za-z0-9_:+.-]+)\}",
                     lambda m: self.vars.get(m.group(1), m.group(0)), value)
        return new if new == value else self.expand(new, depth + 1)

    def get(self, name):
        return self.expand(self.vars.get(self.expand(name), ""))

    def assign(self, name, op, value):
        # An override in a name (FILES:${PN}) names the variable after expansion;
        # :append and :prepend apply at once, which is their effect when each
        # variable is set before it is appended to, as here.
        name = self.expand(name)
        for suffix, how in ((":append", "append"), (":prepend", "prepend"),
                            (":remove", "remove")):
            if name.endswith(suffix):
                base = name[:-len(suffix)]
                old = self.vars.get(base, "")
                if how == "append":
                    self.vars[base] = old + value
                elif how == "prepend":
                    self.vars[base] = value + old
                else:
                    gone = set(self.expand(value).split())
                    self.vars[base] = " ".join(w for w in self.expand(old).split() if w not in gone)
                return
        if op == "=":
            self.vars[name] = value
        elif op == "?=":
            self.vars.setdefault(name, value)
        elif op == ":=":
            self.vars[name] = self.expand(value)
        elif op == "+=":
            self.vars[name] = (self.vars.get(name, "") + " " + value).strip()
        elif op == "=+":
            self.vars[name] = (value + " " + self.vars.get(name, "")).strip()

    def parse(self, text, where):
        # An anonymous Python function, "python () {" to a "}" of its own.
        for m in re.finditer(r"^python \(\) \{\n(.*?)^\}\n", text, re.S | re.M):
            self.anonymous.append(m.group(1))
        text = re.sub(r"^python \(\) \{\n.*?^\}\n", "", text, flags=re.S | re.M)
        text = re.sub(r"\\\n", " ", text)
        for number, line in enumerate(text.splitlines(), 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            m = re.match(r"inherit\s+(.*)$", line)
            if m:
                for name in m.group(1).split():
                    if name not in CLASSES:
                        sys.exit("yocto: %s:%d: class %s is not supported here" %
                                 (where, number, name))
                    self.parse(CLASSES[name], name + ".bbclass")
                continue
            m = re.match(r'([A-Za-z0-9_${}:+.-]+)(\[[A-Za-z0-9_-]+\])?\s*(\?=|\+=|=\+|:=|=)\s*"(.*)"$',
                         line)
            if not m:
                sys.exit("yocto: %s:%d: not understood here: %s" % (where, number, line))
            if m.group(2):
                continue  # a variable's flag (a checksum): nothing here reads it
            self.assign(m.group(1), m.group(3), m.group(4))


def run(cmd, cwd=None, env=None):
    print("yocto: $ " + " ".join(shlex.quote(c) for c in cmd), flush=True)
    r = subprocess.run(cmd, cwd=cwd, env=env)
    if r.returncode != 0:
        sys.exit("yocto: %s failed" % cmd[0])


def do_fetch(r):
    uri = r.get("SRC_URI").split()
    if len(uri) != 1 or not uri[0].startswith("git://"):
        sys.exit("yocto: only one git:// SRC_URI is supported here: %s" % uri)
    location, *params = uri[0][len("git://"):].split(";")
    params = dict(p.split("=", 1) for p in params)
    srcrev = r.get("SRCREV")
    if srcrev in ("", "INVALID"):
        sys.exit("yocto: Please set a valid SRCREV for url %s" % uri[0])
    if params.get("protocol") != "file":
        sys.exit("yocto: %s is not reachable from this machine" % uri[0])
    src = r.get("S")
    if "UNPACKDIR" in r.vars:
        # The unpack's QA on the lines with UNPACKDIR: fatal, both.
        if r.vars.get("S") in ("${WORKDIR}/git", "${UNPACKDIR}/git"):
            sys.exit('yocto: Recipes that set S = "${WORKDIR}/git" or S = "${UNPACKDIR}/git" '
                     'should remove that assignment')
        if "${WORKDIR}" in r.vars.get("S"):
            sys.exit("yocto: S should be set relative to UNPACKDIR")
    if not src.startswith(r.get("WORKDIR") + "/"):
        sys.exit("yocto: S (%s) is outside WORKDIR" % src)
    shutil.rmtree(r.get("WORKDIR"), ignore_errors=True)
    os.makedirs(r.get("WORKDIR"))
    # The git fetcher unpacks into the unpack folder's DESTSUFFIX, or its
    # release's default.
    destsuffix = params.get("destsuffix", r.get("BB_GIT_DEFAULT_DESTSUFFIX"))
    into = os.path.join(r.get("UNPACKDIR") if "UNPACKDIR" in r.vars else r.get("WORKDIR"),
                        r.expand(destsuffix))
    run(["git", "clone", "-q", "--no-checkout", "/" + location.lstrip("/"), into])
    git = ["git", "-C", into]
    branch = params.get("branch", "master")
    if subprocess.run(git + ["merge-base", "--is-ancestor", srcrev, "origin/" + branch]).returncode:
        sys.exit("yocto: Unable to find revision %s in branch %s" % (srcrev, branch))
    run(git + ["checkout", "-q", srcrev])
    if not os.path.isdir(src):
        sys.exit("yocto: S (%s) does not exist after the fetch" % src)


def licence_check(r):
    for entry in r.get("LIC_FILES_CHKSUM").split():
        m = re.match(r"file://([^;]+);md5=([0-9a-f]+)$", entry)
        if not m:
            sys.exit("yocto: LIC_FILES_CHKSUM entry not understood: %s" % entry)
        out = subprocess.run(["md5sum", os.path.join(r.get("S"), m.group(1))],
                             capture_output=True, text=True, check=True).stdout.split()[0]
        if out != m.group(2):
            sys.exit("yocto: the md5 of %s is %s, not %s" % (m.group(1), out, m.group(2)))


def recipe_sysroot(r, components):
    """The DEPENDS' files, and the cross tools in the native sysroot."""
    native = os.path.join(r.get("STAGING_DIR_NATIVE"), "usr", "bin")
    os.makedirs(native, exist_ok=True)
    here = os.path.dirname(shutil.which(CROSS + "gcc"))
    for name in os.listdir(here):
        if name.startswith(CROSS):
            os.symlink(os.path.join(here, name), os.path.join(native, name))
    sysroot = r.get("STAGING_DIR_HOST")
    os.makedirs(sysroot, exist_ok=True)
    for dep in r.get("DEPENDS").split():
        if dep.endswith("-native"):
            continue
        if not os.path.isdir(os.path.join(components, dep)):
            sys.exit("yocto: Nothing PROVIDES '%s'" % dep)
        shutil.copytree(os.path.join(components, dep), sysroot, symlinks=True, dirs_exist_ok=True)


def cmake_tasks(r):
    relative = {k: os.path.relpath(r.get(k), r.get("prefix") + "/")
                for k in ("bindir", "libdir", "includedir", "datadir")}
    tool = lambda name: shutil.which(CROSS + name)
    with open(os.path.join(r.get("WORKDIR"), "toolchain.cmake"), "w", encoding="utf-8") as f:
        f.write("""set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR mips)
set(CMAKE_C_COMPILER %s)
set(CMAKE_CXX_COMPILER %s)
set(CMAKE_C_FLAGS "%s" CACHE STRING "CFLAGS")
set(CMAKE_CXX_FLAGS "%s" CACHE STRING "CXXFLAGS")
set(CMAKE_SHARED_LINKER_FLAGS "%s" CACHE STRING "LDFLAGS")
set(CMAKE_FIND_ROOT_PATH %s %s)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
""" % (tool("gcc"), tool("g++"), r.get("TARGET_CFLAGS"), r.get("TARGET_CFLAGS"),
           r.get("TARGET_LDFLAGS"), r.get("STAGING_DIR_HOST"), r.get("STAGING_DIR_NATIVE")))
    build = r.get("B")
    os.makedirs(build, exist_ok=True)
    run(["cmake", "-G", "Ninja", "-DCMAKE_MAKE_PROGRAM=" + shutil.which("ninja"),
         r.get("OECMAKE_SOURCEPATH"), "-DCMAKE_INSTALL_PREFIX:PATH=" + r.get("prefix"),
         "-DCMAKE_INSTALL_BINDIR:PATH=" + relative["bindir"],
         "-DCMAKE_INSTALL_LIBDIR:PATH=" + relative["libdir"],
         "-DCMAKE_INSTALL_INCLUDEDIR:PATH=" + relative["includedir"],
         "-DCMAKE_INSTALL_DATAROOTDIR:PATH=" + relative["datadir"],
         "-DCMAKE_INSTALL_SO_NO_EXE=0",
         "-DCMAKE_TOOLCHAIN_FILE:FILEPATH=" + os.path.join(r.get("WORKDIR"), "toolchain.cmake"),
         "-DCMAKE_NO_SYSTEM_FROM_IMPORTED=1", "-DCMAKE_EXPORT_NO_PACKAGE_REGISTRY=ON",
         "-DFETCHCONTENT_FULLY_DISCONNECTED=ON",
         *shlex.split(r.get("EXTRA_OECMAKE")), "-Wno-dev"], cwd=build)
    run(["cmake", "--build", build, "--target", "all"])
    shutil.rmtree(r.get("D"), ignore_errors=True)
    run(["cmake", "--build", build, "--target", "install"],
        env=dict(os.environ, DESTDIR=r.get("D")))


def installed(root):
    """Every file and link below root, as /path."""
    found = []
    for here, dirs, files in os.walk(root):
        for name in files + [d for d in dirs if os.path.islink(os.path.join(here, d))]:
            found.append("/" + os.path.relpath(os.path.join(here, name), root))
    return sorted(found)


def claims(pattern, path):
    return fnmatch.fnmatch(path, pattern) or path.startswith(pattern.rstrip("/") + "/")


def do_package(r):
    image = r.get("D")
    left = installed(image)
    split = os.path.join(r.get("WORKDIR"), "packages-split")
    shutil.rmtree(split, ignore_errors=True)
    packages = {}
    for pkg in r.get("PACKAGES").split():
        patterns = r.get("FILES:" + pkg).split()
        mine = [p for p in left if any(claims(pattern, p) for pattern in patterns)]
        left = [p for p in left if p not in mine]
        packages[pkg] = mine
        for path in mine:
            dest = os.path.join(split, pkg) + path
            os.makedirs(os.path.dirname(dest), exist_ok=True)
            shutil.copy2(image + path, dest, follow_symlinks=False)
    if left:
        sys.exit("yocto: ERROR: QA Issue: %s: Files/directories were installed but not shipped "
                 "in any package: %s [installed-vs-shipped]" % (r.get("PN"), " ".join(left)))
    for pkg, files in packages.items():
        if pkg.endswith("-dev") or "dev-so" in r.get("INSANE_SKIP:" + pkg).split():
            continue
        for path in files:
            if path.endswith(".so") and os.path.islink(image + path):
                sys.exit("yocto: ERROR: QA Issue: %s: non -dev/-dbg/nativesdk- package %s "
                         "contains symlink .so '%s' [dev-so]" % (r.get("PN"), pkg, path))
    return packages


def needed(path):
    out = subprocess.run([CROSS + "readelf", "-d", path], capture_output=True, text=True).stdout
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out)


def soname(path):
    out = subprocess.run([CROSS + "readelf", "-d", path], capture_output=True, text=True).stdout
    m = re.search(r"\(SONAME\)\s+Library soname: \[([^\]]+)\]", out)
    return m.group(1) if m else None


def is_elf(path):
    with open(path, "rb") as f:
        return f.read(4) == b"\x7fELF"


def image_check(r, packages, components):
    """The main package in an image with the packages it depends on: the
    declared ones and those found through the sonames of the libraries."""
    split = os.path.join(r.get("WORKDIR"), "packages-split")
    pn = r.get("PN")
    files = {}
    # The shlibs of what the recipe was built against: a library with a
    # soname brings its package into the image; one without is found by no
    # one.
    for dep in r.get("DEPENDS").split():
        where = os.path.join(components, dep)
        for path in installed(where) if os.path.isdir(where) else []:
            if not os.path.islink(where + path) and is_elf(where + path) and soname(where + path):
                files[soname(where + path)] = where + path
    for dep in r.get("RDEPENDS:" + pn).split():
        where = os.path.join(components, dep)
        if not os.path.isdir(where):
            sys.exit("yocto: Nothing RPROVIDES '%s' (but %s RDEPENDS on it)" % (dep, pn))
        for path in installed(where):
            files[os.path.basename(path)] = where + path
    for path in installed(os.path.join(split, pn)):
        files[os.path.basename(path)] = os.path.join(split, pn) + path
    for path in packages[pn]:
        full = os.path.join(split, pn) + path
        if os.path.islink(full) or not is_elf(full):
            continue
        for lib in needed(full):
            if lib not in LIBC and lib not in files:
                sys.exit("yocto: image: %s needs %s, which no package in the image has" %
                         (path, lib))


def find_recipe(release, layer, pn):
    """The layer's recipe PN, once the layer has said that it serves the
    release."""
    with open(os.path.join(layer, "conf", "layer.conf"), encoding="utf-8") as f:
        conf = f.read()
    compat = re.findall(r'^LAYERSERIES_COMPAT_(\S+) = "([^"]*)"', conf, re.M)
    if not compat:
        sys.exit("yocto: the layer does not say which releases it serves")
    for name, series in compat:
        if release not in series.split():
            sys.exit("yocto: Layer %s is not compatible with the core layer which only supports "
                     "these series: %s (layer is compatible with %s)" % (name, release, series))
    found = []
    for patterns in re.findall(r'^BBFILES \+= "([^"]*)"', conf, re.M):
        for pattern in patterns.replace("${LAYERDIR}", layer).split():
            found += [p for p in glob.glob(pattern) if os.path.basename(p).startswith(pn + "_")]
    recipes = [p for p in found if p.endswith(".bb")]
    if len(recipes) != 1:
        sys.exit("yocto: Nothing PROVIDES '%s' (recipes found: %s)" % (pn, recipes))
    return recipes[0]


def main():
    if len(sys.argv) < 5 or sys.argv[1] not in RELEASES:
        sys.exit(__doc__)
    release, layer, pn = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3]
    topdir = os.path.abspath(sys.argv[4])
    recipe_path = find_recipe(release, layer, pn)
    m = re.match(r"([a-z0-9+-]+)_([0-9][^_]*)\.bb$", os.path.basename(recipe_path))
    if not m:
        sys.exit("yocto: a recipe's file name is NAME_VERSION.bb")
    r = Recipe()
    r.vars.update(TOPDIR=topdir, PN=m.group(1), PV=m.group(2))
    r.parse(DEFAULTS + RELEASES[release], "bitbake.conf")
    with open(recipe_path, encoding="utf-8") as f:
        r.parse(f.read(), recipe_path)
    for assignment in sys.argv[5:]:
        name, value = assignment.split("=", 1)
        r.assign(name, "=", value)
    try:
        r.finalise()
    except SkipRecipe as skip:
        print("yocto: skipped %s: %s" % (r.get("PN"), skip))
        return
    components = os.path.join(topdir, "components")
    do_fetch(r)
    licence_check(r)
    recipe_sysroot(r, components)
    cmake_tasks(r)
    packages = do_package(r)
    image_check(r, packages, components)
    for pkg, files in packages.items():
        print("yocto: package %s: %s" % (pkg, " ".join(files)))
    print("yocto: built %s in %s" % (r.get("PN"), r.get("WORKDIR")))


if __name__ == "__main__":
    main()
