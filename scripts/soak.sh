#!/usr/bin/env bash
# Usage: scripts/soak.sh N
# Kill -9 soak: N times, the game plays scripted moves headless and is killed at a random moment
# (as often as not in the middle of a save), then started again. After every kill the store must
# open untouched (nothing moved aside, the integrity check passes), no saved move may be lost
# (the saved score never falls, the best never falls), and the restarted game must show exactly
# the saved position's score. Prints the figures; exits 1 when anything failed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
n="${1:?usage: scripts/soak.sh N}"
game="${GRIDLET_BINARY:-$root/build/gridlet}"
if [ ! -x "$game" ]; then
  "$root/scripts/setup.sh"
  "$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
work="$(mktemp -d "${TMPDIR:-/tmp}/gridlet-soak-XXXXXX")"
trap 'rm -rf "$work"' EXIT
data="$work/data"
store="$data/prefs.sqlite3"

# Play, then drags from the three panel slots to places all over the board, many of which land.
# Each run sweeps the board from another start, so a game never stalls on the same misses.
play="0 -1.25"
script="$work/moves.script"
write_script() {
  awk -v offset="$1" -v play="$play" 'BEGIN {
    printf "2.0 down %s\n2.05 up %s\n", play, play
    t = 3.5
    for (m = 0; m < 150; m++) {
      sx = -2.03 + 1.3 * (m % 3)
      k = (m * 7 + int(m / 3) + offset * 13) % 81
      x = -2.448 + 0.544 * (k % 9 + 0.5)
      y = 3.25 - 0.544 * (int(k / 9) + 0.5)
      # Now and then a shape goes into the holder (a lone shape that fits nowhere must), and
      # the held one comes out.
      if (m % 10 == 9) { x = 1.98; y = -2.917 }
      if (m % 10 == 4) sx = 1.98
      printf "%.2f down %.2f -2.917\n", t, sx
      printf "%.2f move %.2f -2.5\n", t + 0.1, sx
      printf "%.2f move %.2f %.2f\n", t + 0.2, x, y
      printf "%.2f move %.2f %.2f\n", t + 0.3, x, y + 0.01
      printf "%.2f up %.2f %.2f\n", t + 0.4, x, y + 0.01
      t += 0.8
    }
    printf "%.2f quit\n", t
  }' >"$script"
}
write_script 0

check="$work/check.script"
printf '2.0 down %s\n2.05 up %s\n3.5 dump %s\n3.6 quit\n' "$play" "$play" "$work/scene.json" >"$check"

sql() { sqlite3 -readonly "$store" "$1"; }
record_score() { sql "SELECT coalesce(json_extract(value, '\$.Score'), '') FROM prefs WHERE key = 'GAME_SESSION_DATA_PREF' AND value <> ''"; }
best_score() {
  sql "SELECT max(coalesce((SELECT value FROM prefs WHERE key = 'BEST_SCORE_PREFS'), 0),
                  coalesce((SELECT json_extract(value, '\$.BestScore') FROM prefs
                            WHERE key = 'GAME_SESSION_DATA_PREF' AND value <> ''), 0))"
}

# One whole run first: kills land anywhere within its length.
start=$(date +%s%N)
"$game" --headless --data-dir "$work/timing" --input-script "$script" >/dev/null 2>&1
length_ms=$((($(date +%s%N) - start) / 1000000))

iterations=0 kills=0 failures=0 saved=0 last_score="" last_best=0 last_record="" seed=1
fail() {
  failures=$((failures + 1))
  echo "iteration $iterations: $*" >&2
}
for i in $(seq 1 "$n"); do
  iterations=$i
  seed=$((seed + 1))
  write_script "$i"
  "$game" --headless --data-dir "$data" --seed "$seed" --input-script "$script" >/dev/null 2>&1 &
  pid=$!
  sleep "$(awk -v r="$RANDOM" -v l="$length_ms" 'BEGIN { printf "%.3f", r / 32767 * l / 1000 }')"
  if kill -9 "$pid" 2>/dev/null; then
    kills=$((kills + 1))
  fi
  wait "$pid" 2>/dev/null || true
  [ -e "$store" ] || continue

  if compgen -G "$store.corrupt-*" >/dev/null; then
    fail "the store was moved aside"
    break
  fi
  integrity=$(sql "PRAGMA integrity_check")
  [ "$integrity" = ok ] || fail "integrity check: $integrity"
  record=$(sql "SELECT value FROM prefs WHERE key = 'GAME_SESSION_DATA_PREF'")
  [ "$record" = "$last_record" ] || saved=$((saved + 1))
  last_record=$record
  score=$(record_score)
  best=$(best_score)
  if [ -n "$score" ] && [ -n "$last_score" ] && [ "$score" -lt "$last_score" ]; then
    fail "the saved score fell from $last_score to $score"
  fi
  [ "$best" -ge "$last_best" ] || fail "the best score fell from $last_best to $best"

  # The restarted game shows the saved position (and, with none, a fresh game).
  rm -f "$work/scene.json"
  "$game" --headless --data-dir "$data" --seed 99 --input-script "$check" >/dev/null 2>&1 ||
    fail "the restarted game exited with $?"
  shown=$(sqlite3 :memory: "SELECT json_extract(o.value, '\$.text')
      FROM json_each(json_extract(readfile('$work/scene.json'), '\$.objects')) o
      WHERE json_extract(o.value, '\$.path') LIKE '%/ActionBar(Clone)/ScoreComponent/Score'" || true)
  [ "$shown" = "${score:-0}" ] || fail "the saved score is ${score:-none} but the game shows ${shown:-nothing}"
  last_score=$score
  last_best=$best
done
echo "soak: $iterations iterations, $kills kills, $failures failures ($saved runs changed the saved game; a whole run lasts ${length_ms} ms; last saved score ${last_score:-none}, best $last_best)"
[ "$failures" -eq 0 ]
