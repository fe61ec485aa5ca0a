#!/usr/bin/env bash
# Installs what Vorbin needs, builds every test configuration and runs every
# test: the plain build (slow tests included), AddressSanitizer and
# UndefinedBehaviorSanitizer, ThreadSanitizer for the worker, and the fuzzers
# for a bounded time. Ends with the plain build's CTest summary.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
# Most test cases spend half their time waiting (event loops, child
# processes, the file system): two per core keep the cores busy.
test_jobs=$((2 * jobs))
export QT_QPA_PLATFORM=offscreen
export CTEST_OUTPUT_ON_FAILURE=1

# Four builds of the same sources: a compiler cache keyed on paths relative to
# this folder makes a second run, or a run from another clone, much quicker.
export CCACHE_BASEDIR=$PWD
# A build with debug information records the folder it ran in, and the cache
# then keys each object on it, so that another clone would find nothing:
# recorded relative to this folder, it is the same in every clone. (It seeds
# CMAKE_CXX_FLAGS of the builds that do not set their own.)
export CXXFLAGS="${CXXFLAGS:-} -fdebug-prefix-map=$PWD=."
configure() {  # folder, compiler, extra cmake options...
  local dir=$1 cxx=$2; shift 2
  cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@" >/dev/null
}

# Each stage's time, printed at the end (the README quotes them).
stage_times=()
stage_started=$SECONDS
stage_name=
stage() {  # name of the stage that begins now
  if [[ -n $stage_name ]]; then stage_times+=("$(printf '%6ds  %s' $((SECONDS - stage_started)) "$stage_name")"); fi
  stage_name=$1
  stage_started=$SECONDS
}
print_stage_times() {
  stage ""
  echo "== Stage times (total $((SECONDS - run_started))s)"
  printf '%s\n' "${stage_times[@]}"
}
run_started=$SECONDS
trap print_stage_times EXIT

echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
# -O1, as the sanitizer's own guide advises: the checks are the same, and the
# hash tests run several times faster than unoptimised.
stage "AddressSanitizer build"
configure build/asan g++ -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" -DVORBIN_SANITIZE=ON -DVORBIN_BENCH=OFF
cmake --build build/asan -j "$jobs"
stage "AddressSanitizer tests"
ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build/asan -j "$test_jobs" -LE slow

echo "== ThreadSanitizer (worker and job cycle)"
stage "ThreadSanitizer build"
configure build/tsan g++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORBIN_TSAN=ON -DVORBIN_GUI=OFF -DVORBIN_BENCH=OFF
# Only the programs of the tests it runs.
cmake --build build/tsan -j "$jobs" --target vorbin_thread_tests
stage "ThreadSanitizer tests"
TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tests/tsan.supp" ctest --test-dir build/tsan -j "$test_jobs" -L threads -LE slow

echo "== Fuzzers (clang, libFuzzer)"
stage "Fuzzer build"
configure build/fuzz clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORBIN_FUZZ=ON -DVORBIN_TESTS=OFF -DVORBIN_GUI=OFF \
  -DVORBIN_BENCH=OFF
cmake --build build/fuzz -j "$jobs" --target vorbin_fuzzers
stage "Fuzzers"
ctest --test-dir build/fuzz -j "$jobs" -L fuzz

echo "== Plain build, every test"
stage "Plain build"
# The package's own compiler and options: its build (in the package test)
# then takes the program's objects from the compiler cache instead of
# compiling them again (the cache tells compilers apart by the name they
# are called by, and Debian's c++ is GCC 12).
source scripts/release-flags.sh
configure build/release c++ "${release_cmake_options[@]}"
cmake --build build/release -j "$jobs"
stage "Plain tests (slow and package included)"
# The stage times come before CTest's summary, which is repeated so that it
# stays the last lines of the run.
trap - EXIT
status=0
ctest --test-dir build/release -j "$test_jobs" 2>&1 | tee build/release-tests.log || status=$?
print_stage_times
sed -n '/tests passed, /,$p' build/release-tests.log
exit $status
