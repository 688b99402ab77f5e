// SPDX-License-Identifier: Apache-2.0
// What the library asks of the file system: look at a path without opening
// it, read a small regular file without blocking, write a switch, take away
// what sits at a path.
#ifndef TERVANE_SYSTEM_FILES_H
#define TERVANE_SYSTEM_FILES_H

#include <stddef.h>
#include <sys/types.h>

#include <string_view>

namespace tervane::sys {

// What sits at a path, seen with lstat: a link is not followed.
struct PathInfo {
  enum Kind : unsigned char { None, Regular, Directory, Other } eKind;
  uid_t nOwner;
  const char* pcKind;  // "file", "directory", "FIFO", "socket", "link", "device"
};

PathInfo look_at(const char* pcPath);

// Reads at most unCap-1 bytes of the regular file at pcPath into pcBuf,
// NUL-terminated, and its owner into *pnOwner. Nothing but a regular file is
// ever opened, so a FIFO's blocked writer is never released, and a file put
// there between the look and the open is refused.
bool read_regular(const char* pcPath, char* pcBuf, size_t unCap, uid_t* pnOwner);

// Writes svText to a kernel switch (or any file) at pcPath, in one write.
// A switch that cannot be opened, as on a bridge without snooping, is
// skipped: false.
bool write_switch(const char* pcPath, std::string_view svText);

// Removes what sits at pcPath (not a directory); true when it is gone.
bool remove_path(const char* pcPath);

}  // namespace tervane::sys

#endif
