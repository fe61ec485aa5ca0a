#!/usr/bin/env bash
# Installs what Vorbin needs, builds every test configuration and runs every
# test: the plain build (slow tests included), AddressSanitizer and
# UndefinedBehaviorSanitizer, ThreadSanitizer for the worker, and the fuzzers
# for a bounded time. Ends with the plain build's CTest summary.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export CTEST_OUTPUT_ON_FAILURE=1

# Four builds of the same sources: a compiler cache keyed on paths relative to
# this folder makes a second run, or a run from another clone, much quicker.
export CCACHE_BASEDIR=$PWD
configure() {  # folder, compiler, extra cmake options...
  local dir=$1 cxx=$2; shift 2
  cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@" >/dev/null
}

echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
configure build/asan g++ -DCMAKE_BUILD_TYPE=Debug -DVORBIN_SANITIZE=ON -DVORBIN_BENCH=OFF
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build/asan -j "$jobs" -LE slow

echo "== ThreadSanitizer (worker and job cycle)"
configure build/tsan g++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORBIN_TSAN=ON -DVORBIN_GUI=OFF -DVORBIN_BENCH=OFF
cmake --build build/tsan -j "$jobs"
TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tests/tsan.supp" ctest --test-dir build/tsan -j "$jobs" -L threads -LE slow

echo "== Fuzzers (clang, libFuzzer)"
configure build/fuzz clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORBIN_FUZZ=ON -DVORBIN_TESTS=OFF -DVORBIN_GUI=OFF
cmake --build build/fuzz -j "$jobs"
ctest --test-dir build/fuzz -j "$jobs" -L fuzz

echo "== Plain build, every test"
configure build/release g++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j "$jobs"
ctest --test-dir build/release -j "$jobs"
