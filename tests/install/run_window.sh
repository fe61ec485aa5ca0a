#!/usr/bin/env bash
# Sourced by the install and package checks: run_window starts an installed
# vorbin offscreen and makes sure it ends cleanly when asked to. The caller
# defines fail() and $work (a scratch folder).
# Starts PROGRAM offscreen with HOME as its home (and a runtime folder of its
# own, so no other Vorbin window takes the start), asks it to end with
# SIGTERM and fails unless it exits 0. The rest of the arguments come before
# the command (setpriv for another user).
#   run_window HOME PROGRAM [PREFIX...]
run_window() {
  local home=$1 program=$2
  shift 2
  # Started as a simple command, so the job's process becomes vorbin itself.
  "$@" env -i HOME="$home" XDG_RUNTIME_DIR="$home/run" PATH=/usr/bin:/bin LANG=C.UTF-8 \
    QT_QPA_PLATFORM=offscreen "$program" >"$work/vorbin.out" 2>&1 &
  local pid=$!
  # Wait until the process is vorbin and has set up its SIGTERM handling
  # (caught, or blocked for a signal file descriptor), so that the signal asks
  # it to end instead of killing it.
  local sigterm_bit=$((1 << (15 - 1))) handled=0 try mask
  for ((try = 0; try < 100 && !handled; ++try)); do
    kill -0 "$pid" 2>/dev/null || break
    if [[ $(readlink "/proc/$pid/exe" 2>/dev/null) == "$program" ]]; then
      for mask in $(awk '/^Sig(Cgt|Blk):/ {print $2}' "/proc/$pid/status" 2>/dev/null); do
        if (((16#$mask & sigterm_bit) != 0)); then handled=1; fi
      done
    fi
    ((handled)) || sleep 0.1
  done
  kill -TERM "$pid" 2>/dev/null || true
  local status=0
  wait "$pid" || status=$?
  [[ $status -eq 0 ]] || { cat "$work/vorbin.out" >&2; fail "$program ended with status $status after SIGTERM"; }
}
