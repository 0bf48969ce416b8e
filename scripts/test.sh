#!/usr/bin/env bash
# Sets everything up, then builds and runs every test twice: a normal build and one with
# AddressSanitizer + UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
jobs="${JOBS:-$(nproc)}"

echo "== format"
(cd "$root" && git ls-files -z 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' 'bench/*.h' 'bench/*.cpp' |
  xargs -0 clang-format --dry-run -Werror)

echo "== normal build"
"$root/scripts/build.sh" "$root/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRIDLET_WERROR=ON
(cd "$root/build-test" && ctest --output-on-failure -j "$jobs")

echo "== sanitizer build"
"$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DGRIDLET_SANITIZE=ON -DGRIDLET_BENCH=OFF -DGRIDLET_WERROR=ON
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$jobs")

# A minute of random input for each reader of outside data (GRIDLET_FUZZ_SECONDS=0 skips it).
fuzz_seconds="${GRIDLET_FUZZ_SECONDS:-60}"
if [ "$fuzz_seconds" != 0 ]; then
  for target in session_record input_script; do
    JOBS="$jobs" "$root/scripts/fuzz.sh" "$target" "$fuzz_seconds"
  done
fi
