#!/usr/bin/env bash
# Sets everything up, then builds and runs every test twice: a normal build and one with
# AddressSanitizer + UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
jobs="${JOBS:-$(nproc)}"

echo "== normal build"
"$root/scripts/build.sh" "$root/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd "$root/build-test" && ctest --output-on-failure -j "$jobs")

echo "== sanitizer build"
"$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DGRIDLET_SANITIZE=ON -DGRIDLET_BENCH=OFF
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$jobs")
