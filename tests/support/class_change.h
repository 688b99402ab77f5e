// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Something another process does between the library's listing of a
// daemon's threads and its change of their class, or right after the
// listing: no thread, no race.
#ifndef TERVANE_TEST_CLASS_CHANGE_H
#define TERVANE_TEST_CLASS_CHANGE_H

#include <functional>

namespace testfw {

// fnBefore runs before the next sched_setscheduler system call that the
// test program makes through syscall(). Once.
void before_next_class_change(std::function<void()> fnBefore);
// fnAfter runs after the next getdents64 system call that finds a
// directory's end. Once.
void after_next_listing(std::function<void()> fnAfter);
// How many getdents64 system calls have found a directory's end.
int listings();
// fnAfter runs after the next pidfd_open system call (an exit watch of the
// library's). Once.
void after_next_exit_watch(std::function<void()> fnAfter);

}  // namespace testfw

#endif
