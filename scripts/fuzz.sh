#!/usr/bin/env bash
# Usage: scripts/fuzz.sh TARGET SECONDS
# Feeds random bytes (grown from the seeds in tests/fuzz/seeds/TARGET) to one reader for SECONDS
# seconds, with AddressSanitizer and UndefinedBehaviorSanitizer. TARGET: session_record (the
# saved-game reader) or input_script (the input-script parser). A finding is written to
# build-fuzz/findings/ and fails the run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
target="${1:?usage: scripts/fuzz.sh TARGET SECONDS}"
seconds="${2:?usage: scripts/fuzz.sh TARGET SECONDS}"
case "$target" in
  session_record | input_script) ;;
  *) echo "fuzz.sh: unknown target '$target' (session_record or input_script)" >&2; exit 2 ;;
esac
build="$root/build-fuzz"

cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGRIDLET_FUZZ=ON -DGRIDLET_TESTS=OFF -DGRIDLET_BENCH=OFF >/dev/null
cmake --build "$build" --target "fuzz_$target" -j "${JOBS:-$(nproc)}"

# The corpus grows between runs; the seeds are copied in every time.
corpus="$build/corpus/$target"
mkdir -p "$corpus" "$build/findings"
cp "$root/tests/fuzz/seeds/$target/"* "$corpus/"
if [ "$target" = session_record ]; then
  # A valid record nested 90 000 levels deep (about 180 KB): it once overflowed the stack.
  {
    printf '{"Score":1,"x":'
    head -c 90000 /dev/zero | tr '\0' '['
    head -c 90000 /dev/zero | tr '\0' ']'
    printf '}'
  } >"$corpus/deeply-nested.json"
fi

echo "== fuzzing $target for $seconds s"
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" UBSAN_OPTIONS=print_stacktrace=1 \
  "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$build/findings/$target-" "$corpus"
