// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The explorer's world: the library's clock is virtual, and moves on only
// while every other process of the sandbox waits for something that only
// the library or time can bring (a signal, a FIFO's writer, a sleep). So a
// one-second wait costs no second, and a daemon's progress never races the
// library's bounds: each run of a sequence gives the same result.
#ifndef TERVANE_EXPLORE_WORLD_H
#define TERVANE_EXPLORE_WORLD_H

#include <stdint.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace explore {

// The library's clock from now on, held at its start; it moves only as the
// library's pauses pass while the world is settled.
int64_t virtual_ms();
void move_virtual_clock(int64_t nMs);

// How the kernel ends what the library SIGKILLs: at once, after the request
// (past the kill bound), or never while the sequence lasts.
enum class KillLands : uint8_t { AtOnce, AfterRequest, Never };
void set_kill_landing(KillLands eLands);
// The kills held back, delivered now; those that never land stay held.
void land_held_kills(bool bNeverToo);

// /proc as it was when the world was made: the explorer reads through it
// while a request runs with /proc covered.
void keep_proc();

// Whether every process of the sandbox but this one and its init waits on
// an event that only the library can bring: a signal, or a FIFO's writer.
// A sleeper does not: its sleep would race the library's virtual clock.
bool settled();
// Waits (in real time, on the processes' own states) until settled();
// false when the world never settled within a generous bound.
bool wait_quiet();
// The processes that keep the world from settling, for a report.
std::string unsettled();

// Lets go of every daemon held at the FIFO pcFifo.
void release(const char* pcFifo);

// The descriptors this process has open.
int descriptors_open();

// The processes of the sandbox but this one and its init, once settled, as
// a later request could tell them apart, each named by its rank in pid
// order, not its pid: what it runs, as whom, with what environment, under
// whom, and each thread's state, system call, signals and, when bClass,
// scheduling; a kill held never to land is part of it.
struct Census {
  std::string sText;
  std::vector<int> anPids;              // in rank order
  std::vector<uint64_t> aunStartTicks;  // of each
  // "#RANK" for the process of that start, "-" for none (pid 0), "gone".
  std::string name(int32_t nPid, uint64_t unStartTicks) const;
  // The same for a pid whatever its start: a pid file's view.
  std::string name(int32_t nPid) const;
};
Census census(bool bClass);

// Every process of the sandbox but this one and its init: ended, waited
// for; "" or what would not go.
std::string end_all();

}  // namespace explore

#endif
