#!/bin/bash
# Whole-process timings of the game binary: a level proven headless (30 s of
# game time), the cold start to the first presented cover frame under Xvfb,
# and the peak RSS of a windowed play scene. Medians of N runs, pinned to two
# cores as the software-GL figures are.
#   bench/process_timing.sh BUILD_DIR [N] [CORES]
# e.g. bench/process_timing.sh /tmp/build 11 2,3
set -euo pipefail
build=${1:?build dir}; n=${2:-11}; cores=${3:-2,3}
bin=$build/src/app/fontanal
data=$(mktemp -d); trap 'rm -rf "$data"' EXIT
export SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2 MESA_SHADER_CACHE_DIR=$data/mesa

median_ms() {  # command... -> median wall milliseconds of n runs
  for _ in $(seq "$n"); do
    local s e; s=$(date +%s%N); "$@" >/dev/null 2>&1 || true; e=$(date +%s%N)
    echo $(( (e - s) / 1000 ))
  done | sort -n | awk '{a[NR]=$1} END{printf "%.1f", a[int((NR+1)/2)]/1000}'
}

echo "level proof, 7x7 (351), headless, 30 s game time: $(SDL_VIDEODRIVER=offscreen median_ms taskset -c "$cores" \
  "$bin" --headless --level 351 --solution --seconds 30 --report --data-dir "$data") ms"
echo "level proof, 5x5 (8), headless, 30 s game time:   $(SDL_VIDEODRIVER=offscreen median_ms taskset -c "$cores" \
  "$bin" --headless --level 8 --solution --seconds 30 --report --data-dir "$data") ms"
if command -v Xvfb >/dev/null; then
  # One X server for all runs; each run draws and presents one cover frame and exits.
  disp=:$((90 + RANDOM % 100))
  Xvfb "$disp" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
  xpid=$!
  sleep 1
  DISPLAY=$disp SDL_VIDEODRIVER=x11 "$bin" --frames 1 --data-dir "$data" >/dev/null 2>&1 || true  # warms the shader cache
  echo "cold start to the first cover frame (Xvfb, warm shader cache): $(DISPLAY=$disp SDL_VIDEODRIVER=x11 median_ms \
    taskset -c "$cores" "$bin" --frames 1 --data-dir "$data") ms"
  echo "cold start to the first cover frame (Xvfb, empty shader cache): $(DISPLAY=$disp SDL_VIDEODRIVER=x11 \
    MESA_SHADER_CACHE_DISABLE=true median_ms taskset -c "$cores" "$bin" --frames 1 --data-dir "$data") ms"
  kill "$xpid" 2>/dev/null || true
fi
rss=$(SDL_VIDEODRIVER=offscreen /usr/bin/time -f %M taskset -c "$cores" "$bin" --level 351 --solution --frames 120 \
  --data-dir "$data" 2>&1 >/dev/null | tail -1)
echo "peak RSS, windowed play scene 7x7 (offscreen driver): $((rss / 1024)) MB"
echo "machine load: $(cut -d' ' -f1-3 /proc/loadavg)"
