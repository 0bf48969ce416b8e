#!/usr/bin/env bash
# Sets everything up and starts the game. Extra arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=Release -DGRIDLET_TESTS=OFF -DGRIDLET_BENCH=OFF
exec "$root/build/gridlet" "$@"
