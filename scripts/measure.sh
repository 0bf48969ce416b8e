#!/usr/bin/env bash
# Measures the game in a real window as a player meets it, beside a bare SDL2 window (the floor)
# and any other program given with --also: time to map the window, time to the first painted
# frame, peak and steady memory, threads, idle CPU and wake-ups per screen (main, game, game
# over) and CPU while dragging a shape. Medians of N interleaved launches. Starts an Xvfb of its
# own when there is no display (or always, with --xvfb).
#
# Usage: scripts/measure.sh [-n N] [--build DIR] [--xvfb] [--also "CMD ARGS"]...
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs=6
build="$root/build"
also=()
own_x=0
while [ $# -gt 0 ]; do
  case "$1" in
    -n) runs="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    --also) also+=("$2"); shift 2 ;;
    --xvfb) own_x=1; shift ;;
    -h|--help) sed -n '2,8p' "$0"; exit 0 ;;
    *) echo "measure.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
for f in gridlet floor probe; do
  if [ ! -x "$build/$f" ]; then
    echo "measure.sh: $build/$f is missing: build first (JOBS=4 scripts/build.sh build)" >&2
    exit 1
  fi
done

work="$(mktemp -d)"
xpid=""
cleanup() {
  if [ -n "$xpid" ]; then kill "$xpid" 2>/dev/null || true; wait "$xpid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ] || [ "$own_x" = 1 ]; then
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
  done
  # -br: a black root, so the probe sees the window's first painted pixels.
  Xvfb ":$n" -screen 0 1280x1024x24 -br -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xpid=$!
  export DISPLAY=":$n"
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
fi
unset WAYLAND_DISPLAY
export XDG_CACHE_HOME="$work/cache"

# Window pixels of the 540 × 960 window: 96 pixels a world unit, origin at the centre, y up.
play="270,600"      # the Play button, world (0, -1.25)
slot="77,760"       # the first panel slot, world (-2.005, -2.917)
board="270,420"     # near the board's centre
# A saved game that has no move left: a chequered board, three 3 × 3 squares.
gameover_dir() {
  local dir="$1" cells=() i
  mkdir -p "$dir"
  for i in $(seq 0 80); do
    if [ $(((i / 9 + i % 9) % 2)) = 0 ]; then cells+=(0); else cells+=(-1); fi
  done
  local json
  json="{\"BoardCells\":[$(IFS=,; echo "${cells[*]}")],\"ShapesPanelIds\":[18,18,18],\"HolderShape\":-1,\"Score\":40,\"BestScore\":90}"
  "$build/gridlet" --headless --frames 1 --data-dir "$dir" >/dev/null 2>&1
  sqlite3 "$dir/prefs.sqlite3" \
    "INSERT OR REPLACE INTO prefs (key, value) VALUES ('GAME_SESSION_DATA_PREF', '$json');"
}

probe="$build/probe"
game_main() {  # main screen, then the game screen (still, then while dragging)
  local dir="$work/data-$RANDOM$RANDOM"
  "$probe" --phase main,2,3 --click "5.2,$play" --phase game,8,3 \
    --drag "11.5,$slot,$board,2.5" --phase drag,12,2 --end 14.5 -- \
    "$build/gridlet" --data-dir "$dir"
}
game_over() {
  local dir="$work/over-$RANDOM$RANDOM"
  gameover_dir "$dir"
  "$probe" --click "1.5,$play" --phase over,7,3 --end 10.2 -- "$build/gridlet" --data-dir "$dir"
}
floor() { "$probe" --phase main,2,3 --end 5.2 -- "$build/floor"; }

: >"$work/results"
for r in $(seq "$runs"); do
  echo "run $r of $runs" >&2
  echo "gridlet $(game_main)" >>"$work/results"
  echo "over $(game_over)" >>"$work/results"
  echo "floor $(floor)" >>"$work/results"
  for k in "${!also[@]}"; do
    # shellcheck disable=SC2086
    echo "also$k $("$probe" --phase main,2,3 --end 5.2 -- ${also[$k]})" >>"$work/results"
  done
done

# Median of one key for one program, "–" when it was not measured.
median() {
  local who="$1" key="$2"
  grep "^$who " "$work/results" | tr ' ' '\n' | sed -n "s/^$key=//p" | sort -g |
    awk '{v[NR]=$1} END {if (NR==0) print "–"; else if (NR%2) print v[(NR+1)/2]; else printf "%.2f\n", (v[NR/2]+v[NR/2+1])/2}'
}

row() {
  local label="$1" who="$2" over="$3" steady="$4"
  printf '| %s | %s ms | %s ms | %s MiB | %s MiB | %s MiB | %s | %s %% / %s | %s %% / %s | %s %% / %s | %s %% |\n' \
    "$label" "$(median "$who" map_ms)" "$(median "$who" paint_ms)" "$(median "$who" peak_rss_mib)" \
    "$(median "$who" "${steady}_rss_mib")" "$(median "$who" "${steady}_pss_mib")" "$(median "$who" main_threads)" \
    "$(median "$who" main_cpu_pct)" "$(median "$who" main_wakeups)" \
    "$(median "$who" game_cpu_pct)" "$(median "$who" game_wakeups)" \
    "$(median "$over" over_cpu_pct)" "$(median "$over" over_wakeups)" \
    "$(median "$who" drag_cpu_pct)"
}

echo "Measured $(date -u +%Y-%m-%d) on $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1), $(free -g | awk '/^Mem:/ {print $2}') GiB; X: ${DISPLAY}; medians of $runs interleaved launches."
echo
echo "| | map window | first paint | peak RSS | steady RSS | PSS | threads | idle CPU / wake-ups a second: main | game | game over | CPU while dragging |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
row "Gridlet" gridlet over game
row "bare SDL2 window (bench/floor)" floor - main
for k in "${!also[@]}"; do
  row "${also[$k]}" "also$k" - main
done
