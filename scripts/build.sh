#!/usr/bin/env bash
# Usage: scripts/build.sh BUILD_DIR [cmake options…]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$1"
shift
cmake -S "$root" -B "$dir" "$@" >/dev/null
# JOBS limits parallel compiles when several builds share the machine.
cmake --build "$dir" -j "${JOBS:-$(nproc)}"
