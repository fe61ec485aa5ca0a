#!/usr/bin/env bash
# Comparing two folders: the compare's own work beside vorbinsum -a xxh3 -j 2
# reading every file of both folders, page cache warm.
#
#   bench/speed/compare.sh BUILD_DIR [RUNS]
#
# Makes two identical trees of 600 files of 1 MiB and 6000 of 1 KiB each in a
# temporary folder, then runs each command RUNS times (default 7) in turn,
# A B A B ..., so a change in the machine's load falls on both alike, and
# prints the median wall and CPU time of each and the ratio of the medians.
# The goal: the compare within 1.2x the time of vorbinsum.
set -euo pipefail

build=${1:?usage: bench/speed/compare.sh BUILD_DIR [RUNS]}
runs=${2:-7}
vorbinsum=$build/bin/vorbinsum
compare=$build/bench/speed/vorbin_compare_run
for tool in "$vorbinsum" "$compare"; do
  [[ -x $tool ]] || { echo "compare.sh: $tool not found; build the targets vorbinsum and vorbin_compare_run" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/vorbin-compare.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/a/big" "$work/a/small"
for ((i = 0; i < 600; i++)); do head -c 1048576 /dev/urandom > "$work/a/big/$i"; done
head -c $((6000 * 1024)) /dev/urandom | split -a 4 -d -b 1024 - "$work/a/small/f"
cp -a "$work/a" "$work/b"
mapfile -t files < <(find "$work/a" "$work/b" -type f)
cat "${files[@]}" > /dev/null

"$compare" "$work/a" "$work/b" > /dev/null || { echo "compare.sh: the trees did not compare as the same" >&2; exit 1; }

labels=("compare" "vorbinsum -a xxh3 -j 2")
declare -A wall cpu
for ((round = 0; round < runs; round++)); do
  for label in "${labels[@]}"; do
    if [[ $label == compare ]]; then
      command=("$compare" "$work/a" "$work/b")
    else
      command=("$vorbinsum" -a xxh3 -j 2 "${files[@]}")
    fi
    times=$( { /usr/bin/time -f '%e %U %S' "${command[@]}" > /dev/null; } 2>&1 | tail -1)
    read -r elapsed user system <<< "$times"
    wall[$label]+="$elapsed "
    cpu[$label]+="$(awk -v u="$user" -v s="$system" 'BEGIN {print u + s}') "
  done
done

median() { printf '%s\n' $1 | sort -n | awk '{a[NR]=$1} END {printf "%.3f\n", a[int((NR+1)/2)]}'; }
echo "two trees of 600 x 1 MiB and 6000 x 1 KiB, page cache warm, median of $runs runs"
for label in "${labels[@]}"; do
  printf '  %-24s %7.3f s wall  %7.3f s CPU\n' "$label" "$(median "${wall[$label]}")" "$(median "${cpu[$label]}")"
done
r=$(awk -v a="$(median "${wall[compare]}")" -v b="$(median "${wall[vorbinsum -a xxh3 -j 2]}")" 'BEGIN {printf "%.2f", a / b}')
verdict=$(awk -v r="$r" 'BEGIN {print (r <= 1.2) ? "ok" : "MISSED"}')
echo "  compare time / vorbinsum time: ${r}x  (goal <= 1.2: $verdict)"
