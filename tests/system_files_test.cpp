// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// What the library asks of the file system, each call on its own: what sits
// at a path, a bounded read of nothing but a regular file, a file replaced
// whole, a switch written. In the sandbox's private /run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <string.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "sandbox/sandbox.h"
#include "support/daemon.h"
#include "support/descriptors.h"
#include "support/framework.h"
#include "support/guarded.h"
#include "support/look_swap.h"
#include "support/short_write.h"
#include "system/files.h"
#include "system/process.h"

namespace {

using tervane::sys::PathInfo;
using tervane::sys::Read;

constexpr const char* kAt = "/run/files-test";

class SystemFilesTest : public testfw::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    sandbox::remove_path(kAt);
  }
  void TearDown() override {
    sandbox::remove_path(kAt);
    sandbox::remove_path("/run/files-test-2");
    SandboxTest::TearDown();
  }
};

TEST_F(SystemFilesTest, LookAtNamesWhatSitsThere) {
  struct Case {
    const char* pcKind;
    PathInfo::Kind eKind;
    std::function<void()> fnMake;
    unsigned long unLinks;
  };
  const Case axCases[] = {
      {"nothing", PathInfo::None, [] {}, 0},
      {"file", PathInfo::Regular, [] { sandbox::write_file(kAt, "x"); }, 1},
      {"file", PathInfo::Regular,
       [] {
         sandbox::write_file(kAt, "x");
         ASSERT_EQ(link(kAt, "/run/files-test-2"), 0);
       },
       2},
      {"directory", PathInfo::Directory, [] { ASSERT_EQ(mkdir(kAt, 0755), 0); }, 2},
      {"FIFO", PathInfo::Other, [] { ASSERT_EQ(mkfifo(kAt, 0644), 0); }, 1},
      {"link", PathInfo::Other, [] { ASSERT_EQ(symlink("/run/elsewhere", kAt), 0); }, 1},
      {"socket", PathInfo::Other,
       [] {
         const int nSocket = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un xAddr = {};
         xAddr.sun_family = AF_UNIX;
         snprintf(xAddr.sun_path, sizeof(xAddr.sun_path), "%s", kAt);
         ASSERT_EQ(bind(nSocket, reinterpret_cast<const sockaddr*>(&xAddr), sizeof(xAddr)), 0);
         close(nSocket);
       },
       1},
      {"device", PathInfo::Other, [] { ASSERT_EQ(mknod(kAt, S_IFCHR | 0600, makedev(1, 3)), 0); },
       1},
  };
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(xCase.pcKind);
    sandbox::remove_path(kAt);
    sandbox::remove_path("/run/files-test-2");
    xCase.fnMake();
    const PathInfo xAt = tervane::sys::look_at(kAt);
    EXPECT_EQ(xAt.eKind, xCase.eKind);
    EXPECT_STREQ(xAt.pcKind, xCase.pcKind);
    EXPECT_EQ(xAt.unLinks, xCase.unLinks);
  }
}

TEST_F(SystemFilesTest, ReadRegularReadsARegularFileAndNothingElse) {
  char sBuf[8];
  PathInfo xOpened = {};
  // A regular file, cut to the buffer, the cut ended with a NUL.
  sandbox::write_file(kAt, "123456789");
  ASSERT_EQ(Read::Done, tervane::sys::read_regular(kAt, sBuf, sizeof(sBuf), &xOpened));
  EXPECT_STREQ(sBuf, "1234567");
  EXPECT_EQ(xOpened.eKind, PathInfo::Regular);
  EXPECT_EQ(xOpened.unLinks, 1U);
  // A one-byte file, and a one-byte buffer that holds only the NUL.
  sandbox::write_file(kAt, "x");
  ASSERT_EQ(Read::Done, tervane::sys::read_regular(kAt, sBuf, sizeof(sBuf), &xOpened));
  EXPECT_STREQ(sBuf, "x");
  testfw::Guarded xOne("?");
  ASSERT_EQ(Read::Done, tervane::sys::read_regular(kAt, xOne.data(), xOne.size(), &xOpened));
  EXPECT_EQ(xOne.data()[0], '\0');
  // An empty file reads as empty, and is read.
  sandbox::write_file(kAt, "");
  memset(sBuf, 'x', sizeof(sBuf));
  ASSERT_EQ(Read::Done, tervane::sys::read_regular(kAt, sBuf, sizeof(sBuf), &xOpened));
  EXPECT_STREQ(sBuf, "");
  // A second name is seen as one.
  sandbox::write_file(kAt, "42\n");
  ASSERT_EQ(link(kAt, "/run/files-test-2"), 0);
  ASSERT_EQ(Read::Done, tervane::sys::read_regular(kAt, sBuf, sizeof(sBuf), &xOpened));
  EXPECT_STREQ(sBuf, "42\n");
  EXPECT_EQ(xOpened.unLinks, 2U);
  // Nothing else is opened: each is refused, its buffer left empty.
  const std::function<void()> axOthers[] = {
      [] {},
      [] { ASSERT_EQ(mkdir(kAt, 0755), 0); },
      [] { ASSERT_EQ(mkfifo(kAt, 0644), 0); },
      [] {
        sandbox::write_file("/run/files-test-2", "7\n");
        ASSERT_EQ(symlink("/run/files-test-2", kAt), 0);
      },
  };
  for (const auto& fnMake : axOthers) {
    sandbox::remove_path(kAt);
    sandbox::remove_path("/run/files-test-2");
    fnMake();
    memset(sBuf, 'x', sizeof(sBuf));
    EXPECT_EQ(tervane::sys::read_regular(kAt, sBuf, sizeof(sBuf), &xOpened), Read::None);
    EXPECT_EQ(sBuf[0], '\0');
  }
}

// White space before the text is read past, however long, and a file of
// nothing else reads as empty (whatever the buffer held before).
TEST_F(SystemFilesTest, ReadRegularReadsPastLeadingWhiteSpace) {
  struct Case {
    std::string sFile;
    const char* pcRead;
  };
  const Case axCases[] = {
      {" \t\n\v\f\r42\n", "42\n"},
      {std::string(100, ' ') + "1234567", "1234567"},
      {std::string(100, ' ') + "123456789", "1234567"},
      {std::string(7, ' '), ""},
      {std::string(100, '\n'), ""},
      {" 4 2", "4 2"},
  };
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(testing::PrintToString(xCase.sFile));
    sandbox::write_file(kAt, xCase.sFile);
    char sBuf[8];
    memset(sBuf, ' ', sizeof(sBuf));
    PathInfo xOpened = {};
    ASSERT_EQ(tervane::sys::read_regular(kAt, sBuf, sizeof(sBuf), &xOpened), Read::Done);
    EXPECT_STREQ(sBuf, xCase.pcRead);
  }
}

// Only a regular file is opened: a directory or a FIFO at the path is not
// even opened (which would release a FIFO's blocked writer).
TEST_F(SystemFilesTest, ReadRegularOpensNothingElse) {
  const std::function<void()> axMakers[] = {
      [] { ASSERT_EQ(mkdir(kAt, 0755), 0); },
      [] { ASSERT_EQ(mkfifo(kAt, 0644), 0); },
      [] { sandbox::write_file(kAt, "x"); },
  };
  for (const auto& fnMake : axMakers) {
    sandbox::remove_path(kAt);
    fnMake();
    const int nWatch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(nWatch, 0);
    ASSERT_GE(inotify_add_watch(nWatch, kAt, IN_OPEN), 0);
    char sBuf[8];
    PathInfo xOpened = {};
    const bool bRead = tervane::sys::read_regular(kAt, sBuf, sizeof(sBuf), &xOpened) == Read::Done;
    alignas(inotify_event) char aEvents[256];
    const bool bOpened = read(nWatch, aEvents, sizeof(aEvents)) > 0;
    close(nWatch);
    EXPECT_EQ(bOpened, bRead) << "opened " << (bOpened ? "" : "not ") << "and read "
                              << (bRead ? "" : "not");
  }
}

// A read that fails (our own memory's first page is never mapped) and an
// open that fails (no descriptor left) are failures with an empty buffer.
TEST_F(SystemFilesTest, ReadRegularFailsWhenTheReadOrOpenDoes) {
  char sBuf[8];
  PathInfo xOpened = {};
  memset(sBuf, 'x', sizeof(sBuf));
  EXPECT_EQ(tervane::sys::read_regular("/proc/self/mem", sBuf, sizeof(sBuf), &xOpened),
            Read::Failed);
  EXPECT_EQ(sBuf[0], '\0');
  sandbox::write_file(kAt, "42\n");
  memset(sBuf, 'x', sizeof(sBuf));
  testfw::with_no_descriptor_left([&] {
    EXPECT_EQ(tervane::sys::read_regular(kAt, sBuf, sizeof(sBuf), &xOpened), Read::Failed);
  });
  EXPECT_EQ(sBuf[0], '\0');
}

// A path that turns into a FIFO between the look and the open: the read
// fails, and is never an empty "success"; a file that stays is read.
TEST_F(SystemFilesTest, APathReplacedAfterTheLookIsNotReadAsAFile) {
  constexpr const char* kFifo = "/run/files-test-fifo";
  sandbox::write_file(kAt, "x");
  testfw::swap_after_next_look(kAt, [&] {
    ASSERT_EQ(mkfifo(kFifo, 0644), 0);
    ASSERT_EQ(rename(kFifo, kAt), 0);
  });
  char sBuf[8] = "?";
  PathInfo xOpened = {};
  EXPECT_EQ(tervane::sys::read_regular(kAt, sBuf, sizeof(sBuf), &xOpened), Read::None)
      << "a FIFO opened after the look was taken for a file";
  EXPECT_STREQ(sBuf, "");
  sandbox::remove_path(kAt);
  sandbox::write_file(kAt, "x");
  EXPECT_EQ(Read::Done, tervane::sys::read_regular(kAt, sBuf, sizeof(sBuf), &xOpened));
  EXPECT_STREQ(sBuf, "x");
}

TEST_F(SystemFilesTest, AFileIsReplacedWholeOrNotAtAll) {
  using tervane::sys::Replaced;
  EXPECT_EQ(tervane::sys::replace_file(kAt, "x"), Replaced::Done) << "a one-byte file";
  EXPECT_EQ(testfw::file_text(kAt), "x");
  EXPECT_EQ(tervane::sys::replace_file(kAt, "new\ntext\n"), Replaced::Done);
  EXPECT_EQ(testfw::file_text(kAt), "new\ntext\n");
  struct stat xStat = {};
  ASSERT_EQ(stat(kAt, &xStat), 0);
  EXPECT_EQ(xStat.st_mode & 0777, 0644U);
  EXPECT_EQ(tervane::sys::replace_file("/run/no-such-folder/file", "x"), Replaced::NotCreated);
}

// The new file's mode is 0644 whatever the framework's umask: a daemon
// that dropped to another user still reads it.
TEST_F(SystemFilesTest, ANewFileIsReadableByAllWhateverTheUmask) {
  for (const mode_t nUmask : {022U, 027U, 077U, 0U}) {
    SCOPED_TRACE(testing::Message() << "umask 0" << std::oct << nUmask);
    const mode_t nBefore = umask(nUmask);
    const auto eReplaced = tervane::sys::replace_file(kAt, "x");
    umask(nBefore);
    ASSERT_EQ(eReplaced, tervane::sys::Replaced::Done);
    struct stat xStat = {};
    ASSERT_EQ(stat(kAt, &xStat), 0);
    EXPECT_EQ(xStat.st_mode & 0777, 0644U);
  }
}

// A write that moves nothing (a FUSE file system in direct-I/O mode may
// answer so) fails the file at once, instead of being tried without end;
// the old file stays.
TEST_F(SystemFilesTest, AWriteThatMovesNothingFailsTheFile) {
  sandbox::write_file(kAt, "old");
  testfw::next_writes_move_nothing(1);
  EXPECT_EQ(tervane::sys::replace_file(kAt, "new"), tervane::sys::Replaced::NotWritten);
  testfw::next_writes_move_nothing(0);
  EXPECT_EQ(testfw::file_text(kAt), "old");
}

TEST_F(SystemFilesTest, ASwitchIsWrittenInOneGo) {
  sandbox::write_file(kAt, "0\n");
  EXPECT_TRUE(tervane::sys::write_switch(kAt, " 1\n"));
  EXPECT_EQ(testfw::file_text(kAt), " 1\n");
  EXPECT_TRUE(tervane::sys::write_switch(kAt, "0"));
  EXPECT_EQ(testfw::file_text(kAt), "0");
  EXPECT_TRUE(tervane::sys::remove_path(kAt));
  EXPECT_FALSE(tervane::sys::remove_path(kAt));
}

// Only a switch that is there is written: a firmware may point the switch
// paths at a folder where anyone may plant something else.
TEST_F(SystemFilesTest, NothingButTheSwitchThereIsWritten) {
  constexpr const char* kDecoy = "/run/files-test-decoy";
  struct Case {
    const char* pcWhat;
    std::function<void()> fnPlant;
  };
  const Case axCases[] = {
      {"nothing", [] {}},
      {"a folder missing", [] {}},
      {"a FIFO without a reader", [] { ASSERT_EQ(mkfifo(kAt, 0644), 0); }},
      {"a link to a file", [&] { ASSERT_EQ(symlink(kDecoy, kAt), 0); }},
      {"a link to nothing", [] { ASSERT_EQ(symlink("/run/files-test-none", kAt), 0); }},
      {"a directory", [] { ASSERT_EQ(mkdir(kAt, 0755), 0); }},
  };
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(xCase.pcWhat);
    sandbox::remove_path(kAt);
    sandbox::write_file(kDecoy, "decoy");
    xCase.fnPlant();
    const bool bMissingFolder = strcmp(xCase.pcWhat, "a folder missing") == 0;
    alarm(10);  // a write that blocks ends the test program, loudly
    EXPECT_FALSE(
        tervane::sys::write_switch(bMissingFolder ? "/run/no-such-folder/switch" : kAt, "1"));
    alarm(0);
    EXPECT_EQ(testfw::file_text(kDecoy), "decoy");
    EXPECT_FALSE(testfw::file_exists("/run/files-test-none"));
    if (strcmp(xCase.pcWhat, "nothing") == 0) {
      EXPECT_FALSE(testfw::file_exists(kAt)) << "created";
    }
  }
  sandbox::remove_path(kAt);
  sandbox::remove_path(kDecoy);
  // A switch that cannot be opened for writing (a read-only file system) is
  // skipped too.
  constexpr const char* kReadOnly = "/run/files-test-ro";
  ASSERT_EQ(mkdir(kReadOnly, 0755), 0);
  ASSERT_EQ(mount("tervane", kReadOnly, "tmpfs", MS_NOSUID | MS_NODEV, "size=64k"), 0);
  const std::string sSwitch = std::string(kReadOnly) + "/switch";
  sandbox::write_file(sSwitch.c_str(), "0");
  ASSERT_EQ(mount("tervane", kReadOnly, "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                  "size=64k"),
            0);
  EXPECT_FALSE(tervane::sys::write_switch(sSwitch.c_str(), "1"));
  umount2(kReadOnly, MNT_DETACH);
  rmdir(kReadOnly);
}

// A FIFO whose reader waits at a switch path is never opened: no writer
// ever comes and goes on it (the reader would see the hang-up).
TEST_F(SystemFilesTest, AFifoWithAReaderAtASwitchIsNeverOpened) {
  ASSERT_EQ(mkfifo(kAt, 0644), 0);
  const int nReader = open(kAt, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(nReader, 0);
  EXPECT_FALSE(tervane::sys::write_switch(kAt, "1"));
  pollfd xPoll = {nReader, POLLIN, 0};
  EXPECT_EQ(poll(&xPoll, 1, 0), 0) << "a writer came and went: revents " << xPoll.revents;
  close(nReader);
  sandbox::remove_path(kAt);
}

// A device node at a switch path, in a folder whose file system lets nodes
// be opened (the sandbox's own folders do not): /dev/null, which would take
// the write and say it went well, is not written.
TEST_F(SystemFilesTest, ADeviceNodeAtASwitchIsNotWritten) {
  constexpr const char* kNodes = "/run/files-test-nodes";
  ASSERT_EQ(mkdir(kNodes, 0755), 0);
  ASSERT_EQ(mount("tervane", kNodes, "tmpfs", MS_NOSUID, "size=64k"), 0);
  const std::string sNode = std::string(kNodes) + "/switch";
  if (mknod(sNode.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    umount2(kNodes, MNT_DETACH);
    GTEST_SKIP() << "no device nodes to be made here";
  }
  const int nProbe = open(sNode.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(nProbe, 0) << "the node cannot be opened: the test would prove nothing";
  close(nProbe);
  EXPECT_FALSE(tervane::sys::write_switch(sNode.c_str(), "1"));
  // A switch that turns into the node between the look and the open.
  const std::string sSwitch = std::string(kNodes) + "/other";
  sandbox::write_file(sSwitch.c_str(), "0");
  testfw::swap_after_next_look(sSwitch.c_str(),
                               [&] { ASSERT_EQ(rename(sNode.c_str(), sSwitch.c_str()), 0); });
  EXPECT_FALSE(tervane::sys::write_switch(sSwitch.c_str(), "1"))
      << "a node opened after the look was written as a switch";
  umount2(kNodes, MNT_DETACH);
  rmdir(kNodes);
}

}  // namespace

namespace {

// A framework may run with standard input closed: its next descriptor is 0,
// which is as good as any other. Each call of the door opens one then.
TEST_F(SystemFilesTest, DescriptorZeroIsADescriptor) {
  // A daemon of the build machine's own, whose /proc entries no emulator
  // stands in for (qemu-user answers for its own process's).
  const pid_t nDaemon = testfw::start_daemon();
  ASSERT_GT(nDaemon, 0);
  const tervane::sys::Program xDaemon = {"mcastd", sandbox::kDaemonPath};
  struct Case {
    const char* pcName;
    std::function<bool()> fnCall;
  };
  const Case axCases[] = {
      {"replace_file",
       [] { return tervane::sys::replace_file(kAt, "new") == tervane::sys::Replaced::Done; }},
      {"write_switch", [] { return tervane::sys::write_switch(kAt, "1"); }},
      {"read_regular",
       [] {
         char sBuf[8];
         PathInfo xOpened = {};
         return tervane::sys::read_regular(kAt, sBuf, sizeof(sBuf), &xOpened) == Read::Done &&
                strcmp(sBuf, "old") == 0;
       }},
      {"look_at_process",
       [&] {
         return tervane::sys::look_at_process(nDaemon, xDaemon).eKind == tervane::sys::Look::Yes;
       }},
      {"find_process", [&] { return tervane::sys::find_process(xDaemon).nPid == nDaemon; }},
  };
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(xCase.pcName);
    sandbox::write_file(kAt, "old");
    const int nSaved = fcntl(0, F_DUPFD_CLOEXEC, 10);  // -1 when already closed
    close(0);
    const bool bDone = xCase.fnCall();
    const bool bZeroLeftOpen = fcntl(0, F_GETFD) >= 0;
    if (nSaved >= 0) {
      dup2(nSaved, 0);
      close(nSaved);
    }
    EXPECT_TRUE(bDone);
    EXPECT_FALSE(bZeroLeftOpen) << "descriptor 0 was left open";
  }
}

}  // namespace
