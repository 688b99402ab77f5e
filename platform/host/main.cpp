// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// tervane-host: a small stand-in for the gateway's service framework. It
// loads libtervane.so as the framework does, keeps the multicast database in
// a text file, and sends the library requests from its command line or a
// scenario file, showing after each what the library changed.
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "host_database.h"
#include "requests.h"
#include "sandbox/sandbox.h"

namespace {

// Filled by parse() and handed to run_host as an untyped pointer.
struct Options {
  std::string sLibrary = TERVANE_LIBRARY_PATH;
  std::string sDatabase = "tervane-host.db";
  std::string sScenario;
  std::vector<std::string> asRequests;
};

void usage() {
  fprintf(stderr,
          "usage: tervane-host [--db FILE] [--library FILE] [--scenario FILE] [REQUEST...]\n"
          "  REQUEST, one argument each:\n%s"
          "  OBJ is a full path or Mcast, IGMP, MLD. The database file keeps the\n"
          "  settings between runs; everything else lives in a private sandbox.\n",
          host::verb_usage("    ").c_str());
}

// Returns false when the usage text should be shown. An option that comes last has no value, so it
// fails its own test and is caught by the '-' branch: "--db" alone is refused. A repeated option
// keeps its last value.
bool parse(int argc, char** argv, Options& xOpt) {
  for (int i = 1; i < argc; ++i) {
    const bool bHasValue = i + 1 < argc;
    if (strcmp(argv[i], "--db") == 0 && bHasValue) {
      xOpt.sDatabase = argv[++i];
    } else if (strcmp(argv[i], "--library") == 0 && bHasValue) {
      xOpt.sLibrary = argv[++i];
    } else if (strcmp(argv[i], "--scenario") == 0 && bHasValue) {
      xOpt.sScenario = argv[++i];
    } else if (argv[i][0] == '-') {
      return false;
    } else {
      xOpt.asRequests.emplace_back(argv[i]);
    }
  }
  return true;
}

// Returns the exit code: 0 when each request was understood, 1 when one was not, 2 when the
// database, library or scenario could not be used.
int run_host(void* pvOptions) {
  const Options& xOpt = *static_cast<const Options*>(pvOptions);
  host::HostDatabase xDb;
  // Stops before the save further down, so a file with bad lines is not overwritten.
  if (!xDb.load(xOpt.sDatabase.c_str())) {
    fprintf(stderr, "tervane-host: %s has lines it does not understand\n", xOpt.sDatabase.c_str());
    return 2;
  }
  // RTLD_NOW resolves the library's functions at load time, so a missing one fails here and not in
  // the middle of a request.
  void* pvLibrary = dlopen(xOpt.sLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (pvLibrary == nullptr) {
    fprintf(stderr, "tervane-host: %s\n", dlerror());
    return 2;
  }
  host::Session xSession(xDb, pvLibrary);
  if (!xSession.ready()) {
    fprintf(stderr, "tervane-host: no sl_mcast_handler in %s\n", xOpt.sLibrary.c_str());
    return 2;
  }
  printf("loaded %s\n", xOpt.sLibrary.c_str());
  xSession.show_descriptor();

  bool bUnderstood = true;
  if (!xOpt.sScenario.empty()) {
    std::ifstream xScenario(xOpt.sScenario);
    if (!xScenario) {
      fprintf(stderr, "tervane-host: cannot read %s\n", xOpt.sScenario.c_str());
      return 2;
    }
    for (std::string sLine; std::getline(xScenario, sLine);) {
      // run() stands first so that it is called even after an earlier line was not understood;
      // with the operands swapped, && would skip the rest.
      bUnderstood = xSession.run(sLine) && bUnderstood;
    }
  }
  for (const std::string& sRequest : xOpt.asRequests) {
    bUnderstood = xSession.run(sRequest) && bUnderstood;
  }
  // Values are saved also when some request was not understood; that only changes the exit code.
  if (!xDb.save(xOpt.sDatabase.c_str())) {
    fprintf(stderr, "tervane-host: cannot write %s\n", xOpt.sDatabase.c_str());
    return 2;
  }
  printf("\ndatabase kept in %s\n", xOpt.sDatabase.c_str());
  dlclose(pvLibrary);
  return bUnderstood ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options xOpt;
  if (!parse(argc, argv, xOpt) || (xOpt.sScenario.empty() && xOpt.asRequests.empty())) {
    usage();
    return 2;
  }
  // run_host opens these files inside the sandbox, so a path the sandbox covers has to be refused
  // before it is entered. An empty scenario means none was given.
  for (const std::string* psPath : {&xOpt.sDatabase, &xOpt.sScenario}) {
    if (!psPath->empty() && sandbox::hides(*psPath)) {
      fprintf(stderr, "tervane-host: %s would be hidden by the sandbox; keep it elsewhere\n",
              psPath->c_str());
      return 2;
    }
  }
  sandbox::run(TERVANE_DAEMON_PATH, run_host, &xOpt);
}
