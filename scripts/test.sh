#!/usr/bin/env bash
# Installs what is missing, builds Five Lanes and runs every test: once in a normal build and
# once under AddressSanitizer and UBSan; then runs each fuzz target for a bounded time
# (FIVELANES_FUZZ_SECONDS, 30 by default; scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$jobs" --timeout 600
}

echo "== layer check =="
python3 tools/check_layers.py
echo "== build the browser version (for the web.* tests) =="
bash scripts/web.sh --build-only --tests
echo "== build and test =="
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DFIVELANES_BENCHMARKS=ON -DFIVELANES_WEB_TESTS=ON
echo "== build and test under AddressSanitizer + UBSan =="
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 \
  run_suite build-sanitize -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON -DFIVELANES_SANITIZE=ON -DFIVELANES_BENCHMARKS=OFF -DFIVELANES_WEB_TESTS=OFF
echo "== fuzz the readers of outside input =="
bash scripts/fuzz.sh
echo "all tests passed"
