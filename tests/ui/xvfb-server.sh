#!/usr/bin/env bash
# Starts or stops the private X server of the window tests. Xvfb picks a free display number
# itself and writes it to DISPLAYFILE, which the tests read; a user's own display is never used.
# Usage: xvfb-server.sh start|stop DISPLAYFILE PIDFILE
set -u
action=$1 displayfile=$2 pidfile=$3

stop() {
  if [ -f "$pidfile" ]; then
    pid=$(cat "$pidfile")
    kill "$pid" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
    rm -f "$pidfile" "$displayfile"
  fi
}

case $action in
start)
  stop
  rm -f "$displayfile"
  log=${pidfile%.pid}.log
  # -noreset: the server would otherwise reset whenever its last client leaves, and a test that
  # connects during the reset fails to open the display.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$displayfile" >"$log" 2>&1 </dev/null &
  echo $! >"$pidfile"
  for _ in $(seq 100); do
    if [ -s "$displayfile" ]; then
      echo "xvfb-server: display :$(cat "$displayfile") (pid $(cat "$pidfile"))"
      exit 0
    fi
    kill -0 "$(cat "$pidfile")" 2>/dev/null || break
    sleep 0.1
  done
  echo "xvfb-server: Xvfb did not start" >&2
  cat "$log" >&2
  stop
  exit 1
  ;;
stop)
  stop
  ;;
esac
