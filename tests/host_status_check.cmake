# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# Runs tervane-host through states its status must call wrong: a second
# mcastd started by hand beside the library's, and a daemon left running
# when every switch is off. A daemon started by hand is up once the
# daemon's journal has one more "pid file written" line.
set(written "grep -c 'pid file written' /run/mcastd.journal 2>/dev/null")
set(start_one "n=$(${written}); /opt/zandor/usr/sbin/mcastd -b -c /tmp/mcast.conf & \
until [ \"$(${written})\" -gt \"\${n:-0}\" ]; do sleep 0.01; done")
file(REMOVE ${DB})
execute_process(
  COMMAND ${EMULATOR} ${HOST} --db ${DB} init "modify IGMP 18=1" status "sh ${start_one}" status
          "modify IGMP 18=0" status "sh ${start_one}" status
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
file(REMOVE ${DB})
string(REGEX MATCHALL "[0-9]+ differences?" counts "${out}")
set(want "0 differences;2 differences;0 differences;2 differences")
if(NOT counts STREQUAL want)
  message(FATAL_ERROR "status counted ${counts}, not ${want}:\n${out}\n${err}")
endif()
foreach(mark "<- more than one mcastd" "<- not SCHED_RR 1" "<- differs")
  string(FIND "${out}" "${mark}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "status never said '${mark}':\n${out}")
  endif()
endforeach()

# The status's own reading of the stored settings (numbers as atoi reads
# them, texts cut at 255, a daemon wanted only for a switch of exactly 1)
# agrees with the library's on a record that tries each of them.
string(REPEAT "g" 300 long)
file(REMOVE ${DB})
execute_process(
  COMMAND ${EMULATOR} ${HOST} --db ${DB} init "modify Mcast 2=${long} IGMP 9=12abc 10=+7 19=2" status
  OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE ${DB})
string(REGEX MATCHALL "[0-9]+ differences?" counts "${out}")
if(NOT counts STREQUAL "0 differences")
  message(FATAL_ERROR "the status's reading drifted from the library's: ${counts}\n${out}\n${err}")
endif()
