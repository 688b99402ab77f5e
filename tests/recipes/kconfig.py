#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
"""A stand-in for kconfig reading one package's Config.in, written from
buildroot/buildroot's support/kconfig (e991fa07) and the kconfig language
it reads: given the symbols a toolchain sets, it writes the .config lines
of every option whose "depends on" hold (bool options on, strings at their
default) and the comments that show. Left out: select, choice, range,
menus, if blocks and sourced files, which a package's Config.in of this
shape does not use. Usage: kconfig.py CONFIG_IN [SYMBOL...]"""
import re
import sys


def holds(expr, symbols):
    py = re.sub(r"BR2_[A-Z0-9_]+", lambda m: str(m.group(0) in symbols), expr)
    py = py.replace("&&", " and ").replace("||", " or ").replace("!", " not ")
    if re.search(r"[^ A-Za-z()]", py) or set(re.findall(r"[A-Za-z]+", py)) - {
            "True", "False", "and", "or", "not"}:
        sys.exit("kconfig: not understood: depends on %s" % expr)
    return eval(py)  # pylint: disable=eval-used  # only True, False and operators remain


def entries(text):
    text = re.sub(r"\\\n\s*", " ", text)
    entry = None
    for line in text.splitlines():
        line = line.split(" #")[0].rstrip()
        m = re.match(r"(config|comment)\s+(.*)$", line)
        if m:
            entry = {"kind": m.group(1), "name": m.group(2).strip('"'), "depends": [],
                     "type": None, "default": None}
            yield entry
        elif entry and line.startswith("\t"):
            words = line.strip().split(None, 1)
            if words and words[0] in ("bool", "string"):
                entry["type"] = words[0]
            elif words and words[0] == "default":
                entry["default"] = words[1]
            elif line.strip().startswith("depends on "):
                entry["depends"].append(line.strip()[len("depends on "):])


def main():
    path, symbols = sys.argv[1], set(sys.argv[2:])
    with open(path, encoding="utf-8") as f:
        all_entries = list(entries(f.read()))
    for e in all_entries:
        if not all(holds(d, symbols) for d in e["depends"]):
            continue
        if e["kind"] == "comment":
            print("# comment: %s" % e["name"])
        elif e["type"] == "bool":
            symbols.add(e["name"])
            print("%s=y" % e["name"])
        elif e["type"] == "string":
            print("%s=%s" % (e["name"], e["default"] or '""'))


if __name__ == "__main__":
    main()
