// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// What the library asks of the file system: replace a file whole, look at a
// path without opening it, read a small regular file without blocking,
// write a switch, take away what sits at a path.
#ifndef TERVANE_SYSTEM_FILES_H
#define TERVANE_SYSTEM_FILES_H

#include <stddef.h>
#include <sys/types.h>

#include <string_view>

namespace tervane::sys {

// What sits at a path, seen with lstat: a link is not followed.
struct PathInfo {
  enum Kind : unsigned char { None, Regular, Directory, Other } eKind;
  const char* pcKind;     // "file", "directory", "FIFO", "socket", "link", "device"
  unsigned long unLinks;  // names of the same file: more than 1 for a hard link
};

[[nodiscard]] PathInfo look_at(const char* pcPath);

// replace_file's fresh name, "PATH.XXXXXX", and its NUL fit this many
// bytes.
inline constexpr size_t kTempNameSize = 256;

// Puts svData at pcPath as a whole new file (mode 0644): written under a
// fresh name beside it (exclusive create, no link followed), every byte and
// the close checked, then renamed into place, which replaces whatever sat
// there (a link, a FIFO) without opening it. NotCreated: no new file, or
// what sits at the path cannot be replaced (a directory); NotWritten: a
// byte or the close failed. Both leave the old file as it was.
enum class Replaced : unsigned char { Done, NotCreated, NotWritten };
[[nodiscard]] Replaced replace_file(const char* pcPath, std::string_view svData);

// Reads at most unCap-1 bytes of the regular file at pcPath into pcBuf,
// NUL-terminated, past any white space it starts with (which "%d" skips,
// however long), and what the opened file is into *pxOpened. Only a path
// that lstat sees as a regular file is opened, so a FIFO's blocked writer is
// not released; whatever replaced it by the open is read only when it is a
// regular file, and *pxOpened then describes what was read. None: no
// regular file there; Failed: a step failed, errno says why.
enum class Read : unsigned char { Done, None, Failed };
[[nodiscard]] Read read_regular(const char* pcPath, char* pcBuf, size_t unCap, PathInfo* pxOpened);

// Writes svText to the kernel switch at pcPath, in one write. A switch that
// cannot be opened, as on a bridge without snooping, is skipped: false. So
// is whatever a firmware's folder holds there that is no switch to write:
// only a regular file is written (a /proc/sys entry is one), so no link is
// followed, no FIFO waited on, no device or socket written, and no file is
// created.
[[nodiscard]] bool write_switch(const char* pcPath, std::string_view svText);

// Removes what sits at pcPath (not a directory); true when it is gone.
[[nodiscard]] bool remove_path(const char* pcPath);

}  // namespace tervane::sys

#endif
