#!/usr/bin/env bash
# Installs what Vorbin needs, builds it and starts it: scripts/run.sh [FILE]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORBIN_TESTS=OFF -DVORBIN_BENCH=OFF >/dev/null
cmake --build build/release --target vorbin
exec build/release/bin/vorbin "$@"
