#!/usr/bin/env bash
# tervin-calc as whole processes against the build before the finite element check (b0d9c60),
# both built here the same way (Release) and measured alternately in one run: the CPU time and
# peak memory of a plain run, and a 1500-dam batch of 30–60 m heads on one thread.
# Goals: plain run ≤ 1.2× the old CPU time and < 25 MB at its peak; batch ≥ 25× faster.
# Usage: bash bench/startup.sh [BUILD_DIR]   (RUNS=200 ROUNDS=5 BATCH_RUNS=2 BASE=b0d9c60 to change)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(realpath -m "${1:-build}")
base=${BASE:-b0d9c60}
runs=${RUNS:-200}
rounds=${ROUNDS:-5}
batch_runs=${BATCH_RUNS:-2}
jobs=${JOBS:-2}

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

work=$(mktemp -d)
cleanup() {
  git -C "$root" worktree remove --force "$work/base" 2>/dev/null || true
  git -C "$root" worktree prune
  rm -rf "$work"
}
trap cleanup EXIT

echo "== building $base in a temporary worktree and this tree, Release" >&2
git -C "$root" worktree add --quiet --detach "$work/base" "$base"
cmake -S "$work/base" -B "$work/base/build" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build "$work/base/build" -j"$jobs" --target tervin-calc >/dev/null
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$jobs" --target tervin-calc tervin-calc-module process-cost >/dev/null
old=$work/base/build/tervin-calc
new=$build/tervin-calc
cost=$build/bench/process-cost

# 1500 dams of type 3, heads from 30 to 60 m, the crest 5 m above the headwater.
batch=$work/heads.csv
awk 'BEGIN { print "type,DamHeight,UpLevel"; for (i = 0; i < 1500; ++i) { h = 30 + 30 * i / 1499; printf "3,%.6f,%.6f\n", h + 5, h } }' >"$batch"
"$old" --batch "$batch" >"$work/old.csv"
"$new" --batch "$batch" --threads 1 >"$work/new.csv"
cmp -s <(cut -d, -f1-30 "$work/old.csv") <(cut -d, -f1-30 "$work/new.csv") || echo "note: the two builds' batch rows differ in their first 30 columns" >&2

# Alternating rounds, so that a neighbour's load falls on both builds alike; CPU and wall time
# are averaged per run, the peak is the largest of any run.
measure() {  # name runs command… → accumulates into the arrays below
  local name=$1 n=$2
  shift 2
  read -r c p w < <("$cost" "$n" "$@")
  cpu[$name]=$(awk -v a="${cpu[$name]:-0}" -v b="$c" -v r="$rounds" 'BEGIN { printf "%.6f", a + b / r }')
  wall[$name]=$(awk -v a="${wall[$name]:-0}" -v b="$w" -v r="$rounds" 'BEGIN { printf "%.6f", a + b / r }')
  [ "$p" -gt "${peak[$name]:-0}" ] && peak[$name]=$p
  return 0
}
declare -A cpu wall peak
echo "== measuring: $rounds rounds of $((runs / rounds)) plain runs and $batch_runs batches per build" >&2
for ((r = 0; r < rounds; ++r)); do
  measure old-plain $((runs / rounds)) "$old" --type 1
  measure new-plain $((runs / rounds)) "$new" --type 1
  measure old-batch "$batch_runs" "$old" --batch "$batch"
  measure new-batch "$batch_runs" "$new" --batch "$batch" --threads 1
done

awk -v oc="${cpu[old-plain]}" -v nc="${cpu[new-plain]}" -v op="${peak[old-plain]}" -v np="${peak[new-plain]}" \
    -v obc="${cpu[old-batch]}" -v nbc="${cpu[new-batch]}" -v obw="${wall[old-batch]}" -v nbw="${wall[new-batch]}" \
    -v obp="${peak[old-batch]}" -v nbp="${peak[new-batch]}" -v base="$base" 'BEGIN {
  printf "%-34s %12s %12s %10s\n", "tervin-calc", base, "this tree", "ratio"
  printf "%-34s %12.2f %12.2f %10.3f   (goal ≤ 1.2)\n", "--type 1: CPU per run, ms", oc * 1000, nc * 1000, nc / oc
  printf "%-34s %12.1f %12.1f %10.3f   (goal < 25 MB)\n", "--type 1: peak RSS, MB", op / 1024, np / 1024, np / op
  printf "%-34s %12.1f %12.1f %10.1f×  (goal ≥ 25×)\n", "batch 1500 dams: wall, ms", obw * 1000, nbw * 1000, obw / nbw
  printf "%-34s %12.1f %12.1f %10.1f×\n", "batch 1500 dams: CPU, ms", obc * 1000, nbc * 1000, obc / nbc
  printf "%-34s %12.1f %12.1f %10.3f\n", "batch 1500 dams: peak RSS, MB", obp / 1024, nbp / 1024, nbp / obp
}'
