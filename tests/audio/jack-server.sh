#!/usr/bin/env bash
# Starts or stops a private JACK server of the audio tests: the dummy backend (no sound card)
# at 44100 Hz with PERIOD-frame periods (default 128), under a name of its own so that a user's
# server is never touched.  Usage: jack-server.sh start|stop NAME PIDFILE [PERIOD]
set -u
action=$1 name=$2 pidfile=$3 period=${4:-128}
export JACK_NO_START_SERVER=1 JACK_DEFAULT_SERVER=$name

stop() {
  if [ -f "$pidfile" ]; then
    pid=$(cat "$pidfile")
    kill "$pid" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
    rm -f "$pidfile"
  fi
}

case $action in
start)
  stop
  log=${pidfile%.pid}.log
  # Real-time scheduling where the system grants it (its client threads follow), else without.
  rt=--realtime
  if ! chrt -f 1 true 2>/dev/null; then rt=--no-realtime; fi
  jackd $rt -n "$name" -d dummy -r 44100 -p "$period" >"$log" 2>&1 </dev/null &
  echo $! >"$pidfile"
  for _ in $(seq 100); do
    if jack_lsp >/dev/null 2>&1; then
      echo "jack-server: $name running (pid $(cat "$pidfile"))"
      exit 0
    fi
    kill -0 "$(cat "$pidfile")" 2>/dev/null || break
    sleep 0.1
  done
  echo "jack-server: $name did not start" >&2
  cat "$log" >&2
  stop
  exit 1
  ;;
stop)
  stop
  ;;
esac
