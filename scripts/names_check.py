# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
"""The naming rule of the library's code: no function with C linkage takes a
C++ reference, and only the interface's own functions carry the sl_mcast
prefix. Reads the files named (src/ and include/), prints each fault, and
fails on any.

  python3 scripts/names_check.py FILE...
"""
import re
import sys

# The interface's functions: the exports, the operations and the functions
# the design names.
INTERFACE = {
    "sl_mcast_handler", "sl_mcast_init", "sl_mcast_uninit", "sl_mcast_get", "sl_mcast_modify",
    "sl_mcast_notify", "sl_mcastGetConfigFromDB", "sl_mcastSetParamToConf",
    "sl_mcastSignalDaemon", "sl_mcastSetErrorResp", "sl_mcastHandleWanModify",
    "sl_mcastHandleWanStatusChange", "sl_mcastUpdateWanList", "sl_mcastReadBuffer",
}


# Words that take parentheses without naming a function.
KEYWORDS = {"char", "int", "long", "short", "unsigned", "signed", "void", "const", "struct",
            "sizeof", "decltype", "alignof", "alignas", "static_assert", "__attribute__",
            "noexcept", "format", "visibility", "if", "while", "for", "switch", "return"}


def strip(text):
    """The text without comments and string literals; extern "C" kept as a
    word of its own."""
    text = text.replace('extern "C"', "EXTERN_C")
    text = re.sub(r"//[^\n]*|/\*.*?\*/", " ", text, flags=re.S)
    return re.sub(r'"(?:\\.|[^"\\\n])*"' + r"|'(?:\\.|[^'\\\n])*'", '""', text)


def c_regions(text):
    """The stretches of text with C linkage: each extern "C" { ... } block,
    and each single extern "C" declaration up to its ; or {."""
    for m in re.finditer(r"EXTERN_C\s*(\{)?", text):
        if m.group(1):
            depth, at = 1, m.end()
            while at < len(text) and depth:
                depth += {"{": 1, "}": -1}.get(text[at], 0)
                at += 1
            yield text[m.end():at]
        else:
            end = min([i for i in (text.find(";", m.end()), text.find("{", m.end())) if i >= 0]
                      or [len(text)])
            yield text[m.end():end]


def signatures(region):
    """Each function name in a region with the text of its parameters."""
    for m in re.finditer(r"\b([A-Za-z_]\w*)\s*\(", region):
        depth, at = 1, m.end()
        while at < len(region) and depth:
            depth += {"(": 1, ")": -1}.get(region[at], 0)
            at += 1
        yield m.group(1), region[m.end():at - 1]


def main(paths):
    faults = []
    for path in paths:
        text = strip(open(path, encoding="utf-8").read())
        for region in c_regions(text):
            for name, params in signatures(region):
                if name in KEYWORDS:
                    continue
                if re.search(r"(?<!&)&(?!&)", params):
                    faults.append("%s: %s has C linkage and takes a reference" % (path, name))
        for name in sorted(set(re.findall(r"\b(sl_mcast\w*)\s*\(", text))):
            if name not in INTERFACE:
                faults.append("%s: %s carries the interface's prefix sl_mcast" % (path, name))
    for fault in faults:
        print("names: " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
