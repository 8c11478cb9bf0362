#!/bin/bash
# Whole-process timings of the game binary: a level proven headless (30 s of
# game time), the cold start to the first presented cover frame under Xvfb,
# and the peak memory of a windowed play scene. Medians of N runs, pinned to
# two cores as the software-GL figures are.
#   bench/process_timing.sh BUILD_DIR [N] [CORES]
# e.g. bench/process_timing.sh /tmp/build 11 2,3
#
# Cold start is given three times: to the first presented frame (the moment
# the first SDL_GL_SwapWindow returns, taken by a small preloaded shim, so
# the game needs no hook), to the tenth (so that work moved past the first
# frame shows if it holds up the next ones), and to the end of the process
# (one frame plus closing the window and the sound device).
#
# Memory: the peak of the whole process (RSS), and of its heap and anonymous
# mappings (the game's own memory plus what the GL driver allocates on the
# heap), sampled from /proc/PID/smaps; with heaptrack installed, the peak heap
# is also split into what was allocated inside the GL driver (textures and
# targets the game asked for, the driver's own state and JIT code) and
# everything else (the game's own).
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

# The first presented frames: a shim wrapping SDL_GL_SwapWindow writes the
# wall time of the first swap's return into $FIRST_FRAME_FILE and that of the
# tenth into $FIRST_FRAME_FILE.10.
shim=$data/first_frame.so
cat >"$data/first_frame.c" <<'EOF'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
void SDL_GL_SwapWindow(void* w) {
  static int done = 0;
  void (*real)(void*) = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  real(w);
  ++done;
  if (done != 1 && done != 10) return;
  struct timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  const char* f = getenv("FIRST_FRAME_FILE");
  char name[4096];
  if (!f || snprintf(name, sizeof name, done == 1 ? "%s" : "%s.10", f) >= (int)sizeof name) return;
  FILE* o = fopen(name, "w");
  if (o) { fprintf(o, "%lld\n", (long long)t.tv_sec * 1000000000LL + t.tv_nsec); fclose(o); }
}
EOF
cc -O2 -shared -fPIC -o "$shim" "$data/first_frame.c" -ldl 2>/dev/null || shim=
median_first_frames_ms() {  # command... -> median milliseconds from launch to the first and the tenth presented frame
  local s f=$data/first_frame runs=$data/first_frames
  : >"$runs"
  for _ in $(seq "$n"); do
    rm -f "$f" "$f.10"; s=$(date +%s%N)
    FIRST_FRAME_FILE=$f LD_PRELOAD=$shim "$@" >/dev/null 2>&1 || true
    [ -s "$f" ] && [ -s "$f.10" ] && echo $(( ($(cat "$f") - s) / 1000 )) $(( ($(cat "$f.10") - s) / 1000 )) >>"$runs"
  done
  [ -s "$runs" ] || { printf "n/a"; return; }
  local med='{a[NR]=$1} END{printf "%.1f", a[int((NR+1)/2)]/1000}'
  printf "%s ms, to the tenth %s" "$(cut -d' ' -f1 "$runs" | sort -n | awk "$med")" \
    "$(cut -d' ' -f2 "$runs" | sort -n | awk "$med")"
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
  for cache in warm empty; do
    off=false; [ $cache = empty ] && off=true
    if [ -n "$shim" ]; then
      echo "cold start to the first presented cover frame (Xvfb, $cache shader cache): $(DISPLAY=$disp SDL_VIDEODRIVER=x11 \
        MESA_SHADER_CACHE_DISABLE=$off median_first_frames_ms taskset -c "$cores" "$bin" --frames 10 --data-dir "$data") ms"
    fi
    echo "cold start, whole process with one cover frame (Xvfb, $cache shader cache): $(DISPLAY=$disp SDL_VIDEODRIVER=x11 \
      MESA_SHADER_CACHE_DISABLE=$off median_ms taskset -c "$cores" "$bin" --frames 1 --data-dir "$data") ms"
  done
  kill "$xpid" 2>/dev/null || true
fi

# Peak memory of a windowed play scene: smaps sampled every 20 ms.
play=(taskset -c "$cores" "$bin" --level 351 --solution --frames 120 --data-dir "$data")
SDL_VIDEODRIVER=offscreen "${play[@]}" >/dev/null 2>&1 &
pid=$!
peak_rss=0; peak_anon=0
while kill -0 "$pid" 2>/dev/null; do
  # RSS of every mapping, and of the heap and the mappings backed by no file.
  read -r rss anon < <(awk '
    /^[0-9a-f]+-[0-9a-f]+ / { anonymous = (NF < 6 || $6 == "[heap]" || $6 == "[stack]") }
    /^Rss:/ { r += $2; if (anonymous) a += $2 }
    END { print r + 0, a + 0 }' "/proc/$pid/smaps" 2>/dev/null || echo "0 0")
  [ "$rss" -gt "$peak_rss" ] && peak_rss=$rss
  [ "$anon" -gt "$peak_anon" ] && peak_anon=$anon
  sleep 0.02
done
wait "$pid" || true
echo "peak RSS, windowed play scene 7x7 (offscreen driver): $((peak_rss / 1024)) MB," \
  "of it heap + anonymous mappings: $((peak_anon / 1024)) MB"
if command -v heaptrack >/dev/null && command -v heaptrack_print >/dev/null; then
  SDL_VIDEODRIVER=offscreen taskset -c "$cores" heaptrack -o "$data/heap" "${play[@]:3}" >/dev/null 2>&1 || true
  heaptrack_print -f "$data/heap.zst" --print-flamegraph "$data/peak.txt" --flamegraph-cost-type peak \
    >/dev/null 2>&1 || true
  # An allocation made below a GL call of the game's (the callee of its last
  # game frame is a driver address or function) is the driver's.
  awk '{ cost = $NF; line = $0; sub(/ [0-9]+$/, "", line); n = split(line, f, ";"); last = 0
         for (i = 1; i <= n; ++i) if (f[i] ~ /fontanal::/) last = i
         callee = last && last < n ? f[last + 1] : (last ? "" : f[n])
         if (callee ~ /^(0x|llvm|LLVM|gl|_mesa|st_|lp_|draw_)/) d += cost; else g += cost }
       END { if (d + g > 0) printf "peak heap, same scene (heaptrack): game %.1f MB, inside the GL driver %.1f MB\n", \
             g / 1048576, d / 1048576 }' "$data/peak.txt" 2>/dev/null || true
fi
echo "machine load: $(cut -d' ' -f1-3 /proc/loadavg)"
