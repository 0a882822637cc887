#!/usr/bin/env bash
# Resident memory of the program with a named soundfont, on a real X server
# (Xvfb and openbox) with real music: a private PulseAudio server on a null
# sink, so FluidSynth plays in real time as on a desktop.
#
#   bench/memory/rss.sh start BUILD SOUNDFONT [SECONDS]
#     installs BUILD into a temporary prefix and starts the program there in a
#     new home (a first start after an install), reports its RSS after
#     SECONDS (8) and where it goes, and ends it.
#   bench/memory/rss.sh use BUILD SOUNDFONT SECONDS [SEED]
#     runs BUILD/bench/memory/bench_memory_use (the random use of the program's
#     windows with the real music behind them) for SECONDS and reports its RSS
#     after 8 s, its peak and its final RSS, sampled every 5 s.
set -eu
if [ $# -lt 3 ] || { [ "$1" != start ] && [ "$1" != use ]; } || { [ "$1" = use ] && [ $# -lt 4 ]; }; then
  echo "usage: $0 start BUILD SOUNDFONT [SECONDS] | use BUILD SOUNDFONT SECONDS [SEED]" >&2
  exit 2
fi
mode=$1 build=$(realpath "$2") soundfont=$(realpath "$3")
here=$(dirname "$(realpath "$0")")
root=$(realpath "$here/../..")

if [ -z "${BSX_RSS_INNER:-}" ]; then
  work=$(mktemp -d) pa=""
  trap 'kill "$pa" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
  mkdir -p "$work/home/.config/bumblesnoot" "$work/run" && chmod 700 "$work/run"
  # BSX_RSS_SETTINGS="music=false" starts with the music off, say.
  [ -n "${BSX_RSS_SETTINGS:-}" ] && printf '[General]\n%s\n' "$BSX_RSS_SETTINGS" >"$work/home/.config/bumblesnoot/bumblesnoot.conf"
  export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
    XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/run" BSX_SOUNDFONT="$soundfont"
  if command -v pulseaudio >/dev/null; then
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=stderr \
      -L "module-null-sink sink_name=null" -L "module-native-protocol-unix socket=$work/pulse auth-anonymous=1" \
      2>"$work/pulse.log" &
    pa=$!
    export PULSE_SERVER="unix:$work/pulse"
    for _ in $(seq 100); do [ -S "$work/pulse" ] && break; sleep 0.05; done
  else
    echo "pulseaudio is not installed: the music stays silent and its memory is not measured" >&2
  fi
  [ "$mode" = start ] && cmake --install "$build" --prefix "$work/prefix" >/dev/null
  export BSX_RSS_PREFIX="$work/prefix"
  BSX_RSS_INNER=1 "$root/tests/support/with-desktop.sh" "$0" "$@"
  exit
fi

mb() { awk -v k="$1" '$1 == k":" { printf "%.1f", $2 / 1024 }' "$2"; }

report() {  # pid label
  local status="/proc/$1/status"
  echo "$2: RSS $(mb VmRSS "$status") MB (anonymous $(mb RssAnon "$status"), files $(mb RssFile "$status"), shared memory $(mb RssShmem "$status"))"
  awk '/^[0-9a-f]+-[0-9a-f]+ / { name = ($6 == "" ? "[anonymous maps]" : $6) }
       $1 == "Rss:" { rss[name] += $2 }
       END { for (n in rss) if (rss[n] >= 512) printf "  %7.1f MB  %s\n", rss[n] / 1024, n }' "/proc/$1/smaps" |
    sort -rn | head -"${BSX_RSS_ROWS:-12}"
}

case $mode in
  start)
    seconds=${4:-8}
    "$BSX_RSS_PREFIX/bin/bumblesnoot" >"$XDG_RUNTIME_DIR/program.log" 2>&1 &
    pid=$!
    sleep "$seconds"
    report "$pid" "after ${seconds} s, $(basename "$soundfont")"
    [ -s "$XDG_RUNTIME_DIR/program.log" ] && sed "s/^/  program: /" "$XDG_RUNTIME_DIR/program.log" | tail -5
    kill "$pid"; wait "$pid" 2>/dev/null || true
    ;;
  use)
    seconds=$4
    "$build/bench/memory/bench_memory_use" "$seconds" "${5:-1}" >"$XDG_RUNTIME_DIR/use.log" 2>&1 &
    pid=$!
    SECONDS=0 peak=0 last=0
    sleep 8
    start=$(awk '$1 == "VmRSS:" { print $2 }' "/proc/$pid/status")
    report "$pid" "after 8 s, $(basename "$soundfont")"
    while kill -0 "$pid" 2>/dev/null; do
      now=$(awk '$1 == "VmRSS:" { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
      t=$SECONDS
      if [ -n "$now" ]; then
        last=$now
        [ "$now" -gt "$peak" ] && peak=$now
        [ $((t % 300)) -lt 5 ] && printf "%6d s: RSS %.1f MB\n" "$t" "$(echo "$now / 1024" | bc -l)"
        [ $((t + 15)) -ge "$seconds" ] && report "$pid" "after $t s" >"$XDG_RUNTIME_DIR/last-report"
      fi
      sleep 5
    done
    rc=0; wait "$pid" || rc=$?
    [ -s "$XDG_RUNTIME_DIR/last-report" ] && cat "$XDG_RUNTIME_DIR/last-report"
    tail -3 "$XDG_RUNTIME_DIR/use.log"
    # BSX_RSS_LOG=FILE keeps the whole log, with BSX_MEMORY_STATES=1 the windows beside each RSS.
    [ -n "${BSX_RSS_LOG:-}" ] && cp "$XDG_RUNTIME_DIR/use.log" "$BSX_RSS_LOG"
    awk -v s="$start" -v p="$peak" -v l="$last" -v f="$(basename "$soundfont")" 'BEGIN {
      printf "%s: RSS after 8 s %.1f MB, peak %.1f MB, final %.1f MB\n", f, s / 1024, p / 1024, l / 1024 }'
    exit "$rc"
    ;;
esac
