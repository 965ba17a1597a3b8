#!/usr/bin/env bash
# Installs what is missing, builds Tervin and runs every test: a release build (every warning an
# error) checked by clang-tidy, the same tests under AddressSanitizer and UndefinedBehaviorSanitizer,
# the parallel parts under ThreadSanitizer, and a short run of the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs="$(nproc)"
export QT_QPA_PLATFORM=offscreen

# stage NAME: notes when a stage starts and how long the one before took.
stage_name="" stage_start=0
stage() {
  [ -n "$stage_name" ] && echo "== $stage_name: $((SECONDS - stage_start)) s"
  stage_name="$1" stage_start=$SECONDS
}

stage "release build and tests"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTERVIN_WERROR=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

# The project's own sources only: no build folder, nothing the toolkit generated.
stage "clang-tidy"
run-clang-tidy -p build -j"$jobs" -quiet "^$PWD/(?!build)[a-z]+/.*\.cpp$" >build/clang-tidy.log 2>&1 ||
  { grep -E -A3 'warning:|error:' build/clang-tidy.log; exit 1; }

# Qt and fontconfig keep caches for the life of the process; leaks are not what this run looks for.
stage "AddressSanitizer build and tests"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTERVIN_SANITIZE=ON -DTERVIN_BENCH=OFF -DTERVIN_WERROR=ON
cmake --build build-asan -j"$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$jobs")

# The parallel parts under ThreadSanitizer: the ordered map and the studies, the batch, the sweep
# and the Monte Carlo study (tervin-calc's threads included, as child processes of the tests); the
# check on threads of its own and on Qt's thread pool, as the picture window runs it.
stage "ThreadSanitizer build and tests"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTERVIN_TSAN=ON -DTERVIN_BENCH=OFF -DTERVIN_WERROR=ON
cmake --build build-tsan -j"$jobs" --target test_studies test_calc test_fem test_windows tervin-calc tervin-calc-module
export TSAN_OPTIONS="suppressions=$PWD/tests/tsan/suppressions.txt"
# Gmsh meshes with OpenMP workers, and Debian's libgomp is not built with ThreadSanitizer: its
# barriers are unseen, and the workers' reads of the check's size field would look like races
# with the thread that meshes. One worker keeps the mesher on the calling thread; the threads
# looked at here are the check's own and Qt's pool.
export OMP_NUM_THREADS=1
build-tsan/tests/test_studies
build-tsan/tests/test_calc --gtest_filter='Batch.*:CalcMonteCarlo.*:CalcThreads.*:Sweep.*:CalcFem.*'
build-tsan/tests/test_fem --gtest_filter='FemCheck.SameFiguresOnEveryThread:FemCheck.ACancelStopsTheStageItComesIn:FemCheck.TooFineAMeshAndACancelStopWithAMessage'
build-tsan/tests/test_windows --gtest_filter='PictureFem.*'
unset TSAN_OPTIONS OMP_NUM_THREADS

stage "fuzz build and runs"
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ -DTERVIN_FUZZ=ON \
      -DTERVIN_TESTS=OFF -DTERVIN_BENCH=OFF -DTERVIN_WERROR=ON
cmake --build build-fuzz -j"$jobs" --target fuzz_compute fuzz_bodysearch
corpus="$(mktemp -d)"
cp tests/fuzz/corpus/* "$corpus"/
build-fuzz/tests/fuzz/fuzz_compute -runs=30000 -timeout=20 -seed=1 "$corpus"
rm -rf "$corpus"
echo "fuzz: 30000 runs without a crash"
corpus="$(mktemp -d)"
build-fuzz/tests/fuzz/fuzz_bodysearch -runs=20000 -timeout=20 -seed=1 "$corpus"
rm -rf "$corpus"
echo "fuzz: 20000 runs of the fast body search, each the same as the scan"
stage ""
