// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
#include "system/files.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tervane::sys {
namespace {

// False unless every byte went out.
bool write_all(int nFd, std::string_view svData) {
  while (!svData.empty()) {
    const ssize_t nDone = write(nFd, svData.data(), svData.size());
    if (nDone <= 0) {
      return false;
    }
    svData.remove_prefix(static_cast<size_t>(nDone));
  }
  return true;
}

// The white space at the start of pcText, as "%d" skips it.
size_t leading_space(const char* pcText, size_t unLen) {
  size_t i = 0;
  while (i < unLen && (pcText[i] == ' ' || (pcText[i] >= '\t' && pcText[i] <= '\r'))) {
    ++i;
  }
  return i;
}

PathInfo info_of(const struct stat& xStat) {
  PathInfo xInfo = {PathInfo::Other, "device", static_cast<unsigned long>(xStat.st_nlink)};
  switch (xStat.st_mode & S_IFMT) {
    case S_IFREG:
      xInfo.eKind = PathInfo::Regular;
      xInfo.pcKind = "file";
      break;
    case S_IFDIR:
      xInfo.eKind = PathInfo::Directory;
      xInfo.pcKind = "directory";
      break;
    case S_IFIFO:
      xInfo.pcKind = "FIFO";
      break;
    case S_IFSOCK:
      xInfo.pcKind = "socket";
      break;
    case S_IFLNK:
      xInfo.pcKind = "link";
      break;
    default:
      break;
  }
  return xInfo;
}

}  // namespace

Replaced replace_file(const char* pcPath, std::string_view svData) {
  char sTemp[kTempNameSize];
  const int nLen = snprintf(sTemp, sizeof(sTemp), "%s.XXXXXX", pcPath);
  if (nLen < 0 || static_cast<size_t>(nLen) >= sizeof(sTemp)) {
    return Replaced::NotCreated;
  }
  const int nFd = mkostemp(sTemp, O_CLOEXEC);
  if (nFd < 0) {
    return Replaced::NotCreated;
  }
  bool bOk = write_all(nFd, svData);
  bOk = fchmod(nFd, 0644) == 0 && bOk;
  bOk = close(nFd) == 0 && bOk;
  if (!bOk) {
    unlink(sTemp);
    return Replaced::NotWritten;
  }
  // What cannot be replaced (a directory) could not have been opened either.
  if (rename(sTemp, pcPath) != 0) {
    unlink(sTemp);
    return Replaced::NotCreated;
  }
  return Replaced::Done;
}

PathInfo look_at(const char* pcPath) {
  struct stat xStat = {};
  if (lstat(pcPath, &xStat) != 0) {
    return {PathInfo::None, "nothing", 0};
  }
  return info_of(xStat);
}

Read read_regular(const char* pcPath, char* pcBuf, size_t unCap, PathInfo* pxOpened) {
  pcBuf[0] = '\0';
  // Looked at before it is opened: opening a FIFO releases its blocked writer.
  struct stat xAt = {};
  if (lstat(pcPath, &xAt) != 0) {
    return errno == ENOENT ? Read::None : Read::Failed;
  }
  if (!S_ISREG(xAt.st_mode)) {
    return Read::None;
  }
  // O_NONBLOCK: whatever replaced the file meanwhile is not waited on, and
  // nothing but a regular file is read.
  const int nFd = open(pcPath, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (nFd < 0) {
    return errno == ENOENT ? Read::None : Read::Failed;
  }
  struct stat xOpened = {};
  if (fstat(nFd, &xOpened) != 0 || !S_ISREG(xOpened.st_mode)) {
    close(nFd);
    return Read::None;
  }
  // Read until the buffer is full or the file ends, leading white space
  // dropped as it comes.
  size_t unKept = 0;
  ssize_t nLen = 0;
  do {
    nLen = read(nFd, pcBuf + unKept, unCap - 1 - unKept);
    if (nLen > 0) {
      size_t unEnd = unKept + static_cast<size_t>(nLen);
      const size_t unBlank = unKept == 0 ? leading_space(pcBuf, unEnd) : 0;
      memmove(pcBuf, pcBuf + unBlank, unEnd - unBlank);
      unKept = unEnd - unBlank;
    }
  } while (nLen > 0 && unKept < unCap - 1);
  const int nReadError = errno;
  close(nFd);
  pcBuf[unKept] = '\0';
  *pxOpened = info_of(xOpened);
  errno = nReadError;
  return nLen >= 0 ? Read::Done : Read::Failed;
}

bool write_switch(const char* pcPath, std::string_view svText) {
  // The switch that is there, and only it: no link followed, no FIFO waited
  // on, no file made where the bridge has none.
  // A kernel switch is a regular file (so is every /proc/sys entry): a
  // device, socket or FIFO there is no switch, and is not written. It is
  // looked at before the open, which a device's driver would see.
  struct stat xAt = {};
  if (lstat(pcPath, &xAt) != 0 || !S_ISREG(xAt.st_mode)) {
    return false;
  }
  const int nFd = open(pcPath, O_WRONLY | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (nFd < 0) {
    return false;
  }
  struct stat xOpened = {};
  const bool bWritten =
      fstat(nFd, &xOpened) == 0 && S_ISREG(xOpened.st_mode) &&
      write(nFd, svText.data(), svText.size()) == static_cast<ssize_t>(svText.size());
  close(nFd);
  return bWritten;
}

bool remove_path(const char* pcPath) { return unlink(pcPath) == 0; }

}  // namespace tervane::sys
