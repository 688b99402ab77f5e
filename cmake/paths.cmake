# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# The gateway's fixed paths, one cache variable each, compiled into the
# library. Each must be absolute and safe on the daemon's shell command line.
set(TERVANE_DAEMON_COMMAND /opt/zandor/usr/sbin/mcastd CACHE STRING
    "The daemon's program, as its command line names it")
set(TERVANE_CONF_PATH /tmp/mcast.conf CACHE STRING "The daemon's configuration file")
set(TERVANE_PID_PATH /var/run/mcastd.pid CACHE STRING "The daemon's pid file")
set(TERVANE_IGMP_SWITCH_PATH /proc/sys/net/bridge/bridge-igmp-snooping CACHE STRING
    "The bridge's IGMP snooping switch")
set(TERVANE_MLD_SWITCH_PATH /proc/sys/net/bridge/bridge-mld-snooping CACHE STRING
    "The bridge's MLD snooping switch")
set(tervane_path_options TERVANE_DAEMON_COMMAND TERVANE_CONF_PATH TERVANE_PID_PATH
                         TERVANE_IGMP_SWITCH_PATH TERVANE_MLD_SWITCH_PATH)
set(tervane_default_paths /opt/zandor/usr/sbin/mcastd /tmp/mcast.conf /var/run/mcastd.pid
    /proc/sys/net/bridge/bridge-igmp-snooping /proc/sys/net/bridge/bridge-mld-snooping)

set(tervane_path_definitions)
foreach(option IN LISTS tervane_path_options)
  set(path "${${option}}")
  # Letters, digits and / . _ - + only: no blank, quote or shell character
  # can reach the command line, and the path starts at the root.
  if(NOT path MATCHES "^/[A-Za-z0-9/._+-]*$" OR path MATCHES "(^|/)\\.\\.(/|$)")
    message(FATAL_ERROR "${option} must be an absolute path of letters, digits and / . _ - + "
                        "only (no blank, quote, shell character or ..): '${path}'")
  endif()
  # Each names a file, in the one spelling the daemon and the tests compare:
  # no trailing /, no //, no /./.
  if(path MATCHES "/$" OR path MATCHES "//" OR path MATCHES "/\\.(/|$)")
    message(FATAL_ERROR "${option} must name a file, spelt plainly (no trailing /, // or /./): "
                        "'${path}'")
  endif()
  list(APPEND tervane_path_definitions "${option}=\"${path}\"")
endforeach()

# The tests' sandbox hides exactly the default paths.
if(TERVANE_BUILD_TESTS OR TERVANE_BUILD_HOST)
  foreach(option default IN ZIP_LISTS tervane_path_options tervane_default_paths)
    if(NOT "${${option}}" STREQUAL "${default}")
      message(FATAL_ERROR "${option} differs from its default: build with tests and host tools "
                          "off (BUILD_TESTING=OFF), since the tests' sandbox hides the default "
                          "paths only")
    endif()
  endforeach()
endif()

add_library(tervane_paths INTERFACE)
target_compile_definitions(tervane_paths INTERFACE ${tervane_path_definitions})
