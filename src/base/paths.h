// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The fixed paths of the gateway, chosen when the library is built
// (cmake/paths.cmake) and never at run time.
#ifndef TERVANE_BASE_PATHS_H
#define TERVANE_BASE_PATHS_H

#if !defined(TERVANE_CONF_PATH) || !defined(TERVANE_PID_PATH) ||              \
    !defined(TERVANE_DAEMON_COMMAND) || !defined(TERVANE_IGMP_SWITCH_PATH) || \
    !defined(TERVANE_MLD_SWITCH_PATH)
#error "the gateway's paths come from the build (cmake/paths.cmake)"
#endif

namespace tervane {
inline constexpr const char* kConfPath = TERVANE_CONF_PATH;
inline constexpr const char* kPidPath = TERVANE_PID_PATH;
inline constexpr const char* kDaemonPath = TERVANE_DAEMON_COMMAND;
inline constexpr const char* kIgmpSwitchPath = TERVANE_IGMP_SWITCH_PATH;
inline constexpr const char* kMldSwitchPath = TERVANE_MLD_SWITCH_PATH;
}  // namespace tervane

#endif
