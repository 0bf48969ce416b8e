#!/usr/bin/env bash
# Makes the README's pictures with the game itself: headless runs with a fixed seed, driven by
# input scripts, most of them starting from a saved game written into a fresh data directory.
#
# Usage: scripts/screenshots.sh [GAME_BINARY [OUT_DIR [--dumps]]]
#   GAME_BINARY  default build/gridlet (set up and built when missing)
#   OUT_DIR      default docs/screenshots
#   --dumps      also writes each picture's scene dump beside it (NAME.json), for the test
#                that checks the pictures show what they are named after
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
game="${1:-$root/build/gridlet}"
out="${2:-$root/docs/screenshots}"
dumps="${3:-}"
if [ ! -x "$game" ]; then
  "$root/scripts/setup.sh"
  JOBS="${JOBS:-4}" "$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=Release
  game="$root/build/gridlet"
fi
command -v sqlite3 >/dev/null || { echo "screenshots.sh needs the sqlite3 shell (scripts/setup.sh installs it)" >&2; exit 1; }
mkdir -p "$out"
# A fixed place when it is free, so that the help card's picture names the same directory at
# every run; a fresh one when another run holds it.
work="${TMPDIR:-/tmp}/gridlet-pictures"
mkdir "$work" 2>/dev/null || work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# World positions (the canvas is 10 units high, origin at its centre, y up).
play="0 -1.25"
pause="2.24 4.09"

# A data directory of a player who has seen the first-game hint, optionally holding a saved
# game: BOARD is nine rows of '#' and '.', PANEL the panel's shape ids, HELD the held shape
# (-1: none), SCORE the score (the best is a little more).
data_dir() {
  local dir="$1" board="${2:-}" panel="${3:-}" held="${4:--1}" score="${5:-0}" cells="" row c
  mkdir -p "$dir"
  local sql="CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;
    PRAGMA user_version = 1;
    INSERT INTO prefs VALUES ('INITIAL_TUTORIAL_SHOWN_PREFS', 1);"
  if [ -n "$board" ]; then
    for row in $board; do
      for ((c = 0; c < 9; c++)); do
        if [ "${row:c:1}" = "#" ]; then cells+="0,"; else cells+="-1,"; fi
      done
    done
    sql+="INSERT INTO prefs VALUES ('GAME_SESSION_DATA_PREF',
      '{\"BoardCells\":[${cells%,}],\"ShapesPanelIds\":[$panel],\"HolderShape\":$held,\"Score\":$score,\"BestScore\":$((score + 120))}');"
  fi
  sqlite3 "$dir/prefs.sqlite3" "$sql"
}

# "T screenshot" (and with --dumps "T dump") lines for picture NAME at time T.
shot() {
  printf '%s screenshot %s\n' "$1" "$out/$2.png"
  if [ "$dumps" = "--dumps" ]; then
    printf '%s dump %s\n' "$1" "$out/$2.json"
  fi
}

# Presses and releases at a world position.
click() {
  printf '%s down %s\n' "$1" "$2"
  awk -v t="$1" -v p="$2" 'BEGIN { printf "%.2f up %s\n", t + 0.05, p }'
}

# Runs SCRIPT on the data directory DATA; with DATA "home" on the default one of a player whose
# home is $work/home, so that the help card names the usual place.
run() {
  local data="$1" script="$2" log
  local where=(--data-dir "$data")
  if [ "$data" = home ]; then
    where=()
  fi
  if ! log="$(env -u GRIDLET_DATA_DIR -u XDG_DATA_HOME HOME="$work/home" \
    "$game" --headless "${where[@]}" --seed 5 --input-script "$script" 2>&1)"; then
    echo "screenshots.sh: the game failed on $script:" >&2
    echo "$log" >&2
    exit 1
  fi
}

# The main screen, once its intro has settled.
data_dir "$work/main"
{ shot 2.5 main-screen; echo "2.6 quit"; } >"$work/main.script"
run "$work/main" "$work/main.script"

# Mid-game, all with the keys: the single block chosen, moved to the last cell of the bottom
# row and of the right column (the preview lights both lines), dropped there (a two-line
# combo pops up), then the hint, then the help card.
mid_board="........# .##.....# ..#.....# ........# ###.....# #.......# ..##....# ..##....# ########."
data_dir "$work/home/.local/share/gridlet" "$mid_board" "1,7,3" -1 46
{
  click 2.0 "$play"
  echo "3.5 key 1"
  for i in $(seq 0 15); do
    key=down
    if ((i >= 8)); then key=right; fi
    awk -v i="$i" -v k="$key" 'BEGIN { printf "%.2f key %s\n", 3.6 + i * 0.05, k }'
  done
  shot 4.8 keyboard-ghost
  echo "4.9 key return"
  shot 5.35 combo
  echo "6.8 key f2"
  shot 7.2 hint
  echo "8.6 key f1"
  shot 9.3 help-card
  echo "9.4 quit"
} >"$work/mid.script"
run home "$work/mid.script"

# The pause dialog over a game under way.
data_dir "$work/pause" "$mid_board" "1,7,3" -1 46
{ click 2.0 "$play"; click 3.5 "$pause"; shot 5.0 pause-dialog; echo "5.1 quit"; } >"$work/pause.script"
run "$work/pause" "$work/pause.script"

# Game over: a saved game in which no shape fits any more goes into the no-more-moves alert
# at once, then the game-over screen.
over_board="#.#.#.#.# .#.#.#.#. #.#.#.#.# .#.#.#.#. #.#.#.#.# .#.#.#.#. #.#.#.#.# .#.#.#.#. #.#.#.#.#"
data_dir "$work/over" "$over_board" "7,18" 9 1284
{ click 2.0 "$play"; shot 5.0 game-over; echo "5.1 quit"; } >"$work/over.script"
run "$work/over" "$work/over.script"

echo "Pictures in $out: main-screen, combo, pause-dialog, game-over, keyboard-ghost, hint, help-card."
