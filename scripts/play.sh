#!/usr/bin/env bash
# Installs what is missing, builds Five Lanes and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DFIVELANES_BENCHMARKS=OFF >/dev/null
cmake --build build --target fivelanes
exec ./build/app/fivelanes "$@"
