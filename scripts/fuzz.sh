#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (AddressSanitizer and UBSan on) in
# build-fuzz/ and runs each for a bounded time, several at once.
#   FIVELANES_FUZZ_SECONDS  seconds per target (default 30)
#   FIVELANES_FUZZ_JOBS     targets run at once (default: the number of cores)
#   FIVELANES_FUZZ_TARGETS  which targets (default: all), e.g. "script match_code"
# Each target starts from its seed corpus and regressions (tests/fuzz/<target>/), with its
# dictionary (tests/fuzz/<target>.dict) where it has one, and keeps what it finds in
# build-fuzz/corpus/<target>/, so later runs go on from there. A crash fails the run and leaves
# its input in build-fuzz/crashes/<target>/; to keep it as a test, fix the fault and copy the
# input to tests/fuzz/<target>/regressions/ (every build replays that folder as fuzz.<target>).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FIVELANES_FUZZ_SECONDS:-30}
jobs=${FIVELANES_FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}
build=build-fuzz
targets=${FIVELANES_FUZZ_TARGETS:-$(sed -n 's/^set(fuzz_targets \(.*\))$/\1/p' tests/fuzz/CMakeLists.txt)}

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFIVELANES_FUZZ=ON -DBUILD_TESTING=OFF -DFIVELANES_BENCHMARKS=OFF -DFIVELANES_WITH_SDL=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target $(for t in $targets; do echo "fuzz_$t"; done)

# One target: its own working corpus, crash folder and log. Exits non-zero on a crash.
run_one() {
  local t=$1
  local corpus=$build/corpus/$t crashes=$build/crashes/$t log=$build/fuzz-$t.log
  mkdir -p "$corpus" "$crashes"
  # The seed and regression folders the target has (git keeps no empty folder).
  local seeds=()
  for d in "tests/fuzz/$t/corpus" "tests/fuzz/$t/regressions"; do
    [ -d "$d" ] && seeds+=("$d")
  done
  # Its words (commands, tags, keys), which libFuzzer splices into inputs.
  local dict=()
  [ -f "tests/fuzz/$t.dict" ] && dict=(-dict="tests/fuzz/$t.dict")
  if ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
      "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 \
      -max_len=65536 -print_final_stats=1 -artifact_prefix="$crashes/" "${dict[@]}" \
      "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    echo "fuzz $t: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs in ${seconds}s, no fault"
  else
    echo "fuzz $t: FAULT — input saved in $crashes/, log in $log"
    grep -m1 -E 'ERROR|fuzz check failed|runtime error' "$log" || tail -5 "$log"
    return 1
  fi
}
export -f run_one
export build seconds

echo "== fuzz each target for ${seconds}s (${jobs} at once) =="
# shellcheck disable=SC2086
printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'run_one {}'
