// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// libc's scheduling readers answer ENOSYS in this program, as musl's do
// (tests/CMakeLists.txt wraps them): what reads a class here reads it
// through the system calls, as it must on any libc.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
#include <errno.h>
#include <sched.h>

extern "C" int __wrap_sched_getscheduler(pid_t /*nPid*/) {
  errno = ENOSYS;
  return -1;
}

extern "C" int __wrap_sched_getparam(pid_t /*nPid*/, struct sched_param* /*pxParam*/) {
  errno = ENOSYS;
  return -1;
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
