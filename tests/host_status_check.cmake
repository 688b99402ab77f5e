# SPDX-License-Identifier: Apache-2.0
# Runs tervane-host through states its status must call wrong: a second
# mcastd started by hand beside the library's, and a daemon left running
# when every switch is off.
file(REMOVE ${DB})
execute_process(
  COMMAND ${HOST} --db ${DB} init "modify IGMP 18=1" status
          "sh /opt/zandor/usr/sbin/mcastd -b -c /tmp/mcast.conf & sleep 0.2" status
          "modify IGMP 18=0" status
          "sh /opt/zandor/usr/sbin/mcastd -b -c /tmp/mcast.conf & sleep 0.2" status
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
