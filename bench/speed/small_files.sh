#!/usr/bin/env bash
# Many small files: vorbinsum beside sha1sum (and md5sum) on the same files,
# page cache warm.
#
#   bench/speed/small_files.sh BUILD_DIR [COUNT] [SIZE_BYTES] [RUNS]
#
# Makes COUNT files (default 5000) of SIZE_BYTES random bytes (default 1000)
# in a temporary folder, then runs each command RUNS times (default 11) in
# turn, A B A B ..., so a change in the machine's load falls on all alike,
# and prints the median wall time of each and the ratio of the medians. The
# goal: vorbinsum -a sha1 at least as fast as sha1sum (ratio >= 1.0).
set -euo pipefail

build=${1:?usage: bench/speed/small_files.sh BUILD_DIR [COUNT] [SIZE_BYTES] [RUNS]}
count=${2:-5000}
size=${3:-1000}
runs=${4:-11}
vorbinsum=$build/bin/vorbinsum
[[ -x $vorbinsum ]] || { echo "small_files.sh: $vorbinsum not found; build the target vorbinsum" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/vorbin-small.XXXXXX")
trap 'rm -rf "$work"' EXIT
head -c "$((count * size))" /dev/urandom | split -a 6 -d -b "$size" - "$work/f"
files=("$work"/f*)
cat "${files[@]}" > /dev/null

labels=("vorbinsum -a sha1" "vorbinsum -a sha1 -j 2" "sha1sum" "vorbinsum -a md5" "md5sum")
declare -A samples
for ((round = 0; round < runs; round++)); do
  for label in "${labels[@]}"; do
    read -r -a command <<< "${label/vorbinsum/$vorbinsum}"
    start=$(date +%s%N)
    "${command[@]}" "${files[@]}" | cat > /dev/null
    end=$(date +%s%N)
    samples[$label]+="$((end - start)) "
  done
done

median() { printf '%s\n' $1 | sort -n | awk '{a[NR]=$1} END {printf "%.4f\n", a[int((NR+1)/2)] / 1e9}'; }
declare -A secs
echo "$count files of $size bytes, page cache warm, median of $runs runs (output through a pipe)"
for label in "${labels[@]}"; do
  secs[$label]=$(median "${samples[$label]}")
  printf '  %-24s %8.3f s\n' "$label" "${secs[$label]}"
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
r=$(ratio "${secs[sha1sum]}" "${secs[vorbinsum -a sha1]}")
verdict=$(awk -v r="$r" 'BEGIN {print (r >= 1.0) ? "ok" : "MISSED"}')
echo "  sha1sum time / vorbinsum -a sha1 time: ${r}x  (goal >= 1.0: $verdict)"
echo "  md5sum time / vorbinsum -a md5 time: $(ratio "${secs[md5sum]}" "${secs[vorbinsum -a md5]}")x"
