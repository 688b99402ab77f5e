# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# Sourced by the test command: how its steps run, in the foreground or side
# by side, each step's output in a log of its own under $logs.

# Runs a step in the foreground, says how long it took, and returns its
# status (also where the caller tests it, which turns set -e off inside).
timed() {  # name, command...
  local name=$1 start=$SECONDS status=0
  shift
  echo "== $name"
  "$@" || status=$?
  echo "== $name: $((SECONDS - start)) s, exit $status"
  return "$status"
}

# Starts each "name|command" in the background, its output in a log of its
# own; side_by_side_wait fails once all have ended if any failed, and
# shows the failed logs.
side_by_side_pids=()
side_by_side_names=()
side_by_side() {
  for job in "$@"; do
    local name=${job%%|*}
    (
      start=$SECONDS
      echo "== $name: ${job#*|}"  # the command, with its seed, to run it again
      bash -c "${job#*|}" && status=0 || status=$?
      echo "== $name: $((SECONDS - start)) s, exit $status"
      exit "$status"
    ) >"$logs/$name.log" 2>&1 &
    side_by_side_pids+=("$!")
    side_by_side_names+=("$name")
  done
}
side_by_side_wait() {
  local failed=() i
  for i in "${!side_by_side_pids[@]}"; do
    wait "${side_by_side_pids[$i]}" || failed+=("${side_by_side_names[$i]}")
    tail -n 1 "$logs/${side_by_side_names[$i]}.log"
  done
  side_by_side_pids=()
  side_by_side_names=()
  for name in "${failed[@]}"; do
    echo "== FAILED: $name"
    tail -n 80 "$logs/$name.log"
  done
  [ "${#failed[@]}" -eq 0 ]
}

# The kit's checks, one after another: each runs even when one before it
# failed, and the whole fails if any did.
kit_steps() {  # script and its arguments, as one word each
  local failed=()
  for step in "$@"; do
    local run=bash
    case $step in *.py*) run=python3 ;; esac
    # shellcheck disable=SC2086
    timed "$step" "$run" scripts/$step || failed+=("$step")
  done
  for step in "${failed[@]}"; do echo "== FAILED: a check of the kit: $step"; done
  [ "${#failed[@]}" -eq 0 ]
}
