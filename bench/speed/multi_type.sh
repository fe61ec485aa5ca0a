#!/usr/bin/env bash
# Several types in one read beside one run per type: vorbinsum -a sha256
# -a md5 -a blake3 on one large file against vorbinsum -a sha256, -a md5 and
# -a blake3 run one after another, page cache warm, then cold.
#
#   bench/speed/multi_type.sh BUILD_DIR [SIZE_MIB] [RUNS]
#
# BUILD_DIR holds bin/vorbinsum (this script builds nothing). Makes a file of
# SIZE_MIB MiB (default 1024) of random bytes in a temporary folder (under
# TMPDIR: put it on a disk, not a tmpfs, for the cold rows to mean anything),
# checks that both ways print the same lines, then runs each way RUNS times
# (default 3) in turn and prints the median wall time of each and the ratio
# of the medians. The cold rows drop the page cache before each run (root
# only: echo 3 > /proc/sys/vm/drop_caches; skipped with a message otherwise),
# so the one read pays for the file once and the three runs pay for it
# three times.
set -euo pipefail

build=${1:?usage: bench/speed/multi_type.sh BUILD_DIR [SIZE_MIB] [RUNS]}
size_mib=${2:-1024}
runs=${3:-3}
vorbinsum=$build/bin/vorbinsum
[[ -x $vorbinsum ]] || { echo "multi_type.sh: $vorbinsum not found; build the target vorbinsum" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/vorbin-multi.XXXXXX")
trap 'rm -rf "$work"' EXIT
file=$work/data.bin
head -c "$((size_mib * 1024 * 1024))" /dev/urandom > "$file"
cat "$file" > /dev/null

types=(sha256 md5 blake3)
one_read() { "$vorbinsum" -a sha256 -a md5 -a blake3 "$file"; }
one_by_one() {
  local type
  for type in "${types[@]}"; do "$vorbinsum" -a "$type" --tag "$file"; done
}
if [[ $(one_read) != "$(one_by_one)" ]]; then
  echo "multi_type.sh: the one read and the three runs print different lines" >&2
  exit 1
fi

labels=("one read, -a sha256 -a md5 -a blake3" "three runs, one -a each")
functions=(one_read one_by_one)
drop_caches() { sync; echo 3 > /proc/sys/vm/drop_caches; }
median() { printf '%s\n' $1 | sort -n | awk '{a[NR]=$1} END {printf "%.3f\n", a[int((NR+1)/2)] / 1e9}'; }
measure() {  # COLD
  local cold=$1 round i start end
  local -a samples=() secs=()
  for ((round = 0; round < runs; round++)); do
    for i in "${!functions[@]}"; do
      ((cold)) && drop_caches
      start=$(date +%s%N)
      "${functions[$i]}" > /dev/null
      end=$(date +%s%N)
      samples[$i]+="$((end - start)) "
    done
  done
  for i in "${!functions[@]}"; do
    secs[$i]=$(median "${samples[$i]}")
    printf '  %-40s %8.3f s  %7.0f MiB/s of file\n' "${labels[$i]}" "${secs[$i]}" \
      "$(awk -v s="${secs[$i]}" -v m="$size_mib" 'BEGIN {print m / s}')"
  done
  echo "  three runs time / one read time: $(awk -v a="${secs[1]}" -v b="${secs[0]}" 'BEGIN {printf "%.2f", a / b}')x"
}

echo "one file of $size_mib MiB, median of $runs runs"
echo "page cache warm:"
measure 0
if [[ $(id -u) -eq 0 ]] && drop_caches 2> /dev/null; then
  echo "page cache dropped before each run (cold):"
  measure 1
else
  echo "cold rows skipped: dropping the page cache needs root"
fi
