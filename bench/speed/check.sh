#!/usr/bin/env bash
# The check window beside vorbinsum -c on the same lists: a list of many
# small files and a list of two large ones, each from the start of the
# process to the summary shown (the window quits once it is shown); then how
# soon a list of a million lines shows its first rows, how long the window
# could not answer a key meanwhile, and its resident size.
#
#   bench/speed/check.sh BUILD_DIR [COUNT] [SIZE_MIB] [RUNS]
#
# BUILD_DIR is a Release build holding bin/vorbinsum and
# bench/window/vorbin_check_run. COUNT (default 10000) is the files of 1000
# bytes in the first list, SIZE_MIB (default 1024) the size of each of the
# two files in the second, RUNS (default 5) the runs of each command, in
# turn. SHA-256 lists, page cache warm, offscreen platform unless
# QT_QPA_PLATFORM says otherwise.
set -euo pipefail

build=$(realpath "${1:?usage: bench/speed/check.sh BUILD_DIR [COUNT] [SIZE_MIB] [RUNS]}")
count=${2:-10000}
size_mib=${3:-1024}
runs=${4:-5}
vorbinsum=$build/bin/vorbinsum
check=$build/bench/window/vorbin_check_run
for tool in "$vorbinsum" "$check"; do
  [[ -x $tool ]] || { echo "check.sh: $tool not found; build vorbinsum and vorbin_check_run" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/vorbin-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The window keeps Vorbin.ini beside itself: a copy in the scratch folder
# starts from the default settings. A runtime folder of our own, so that a
# running Vorbin never takes the lists.
cp "$check" "$work/"
check=$work/vorbin_check_run
mkdir -m 700 "$work/config" "$work/runtime"
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

small=$work/small
mkdir "$small"
head -c "$((count * 1000))" /dev/urandom | split -a 6 -d -b 1000 - "$small/f"
(cd "$small" && "$vorbinsum" -a sha256 f* > SHA256SUMS)
large=$work/large
mkdir "$large"
for name in one.bin two.bin; do
  head -c "$((size_mib * 1024 * 1024))" /dev/urandom > "$large/$name"
done
(cd "$large" && "$vorbinsum" -a sha256 one.bin two.bin > SHA256SUMS)
cat "$small"/f* "$large"/*.bin > /dev/null

now() { date +%s%N; }
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
verdict() { awk -v v="$1" -v g="$2" 'BEGIN {print (v <= g) ? "ok" : "MISSED"}'; }

# One list: the window against vorbinsum -c, in turn, whole processes.
compare() {
  local folder=$1 title=$2 goal=$3 ours=() peer=() start end
  for ((round = 0; round < runs; round++)); do
    start=$(now); "$check" "$folder/SHA256SUMS" > /dev/null 2>&1; end=$(now)
    ours+=("$(( end - start ))")
    start=$(now); (cd "$folder" && "$vorbinsum" -c --quiet SHA256SUMS > /dev/null); end=$(now)
    peer+=("$(( end - start ))")
  done
  local w v r
  w=$(median "${ours[@]}"); v=$(median "${peer[@]}")
  r=$(awk -v a="$w" -v b="$v" 'BEGIN {printf "%.2f", a / b}')
  echo "$title, SHA-256, start to summary:"
  printf '  check window           %8.3f s\n  vorbinsum -c           %8.3f s\n' \
    "$(awk -v n="$w" 'BEGIN {print n / 1e9}')" "$(awk -v n="$v" 'BEGIN {print n / 1e9}')"
  printf '  window / vorbinsum     %8s   (goal <= %s: %s)\n\n' "$r" "$goal" "$(verdict "$r" "$goal")"
}

echo "Check window speed, $(lscpu | sed -n 's/^Model name: *//p'), median of $runs runs in turn"
echo
compare "$small" "A list of $count files of 1000 bytes" 1.5
compare "$large" "A list of two files of $size_mib MiB" 1.10

# A list of a million lines naming files that are not there: the rows are
# made as fast as the list is read, the worst case for the window's loop.
huge=$work/huge
mkdir "$huge"
awk 'BEGIN {for (i = 0; i < 1000000; i++) printf "%064d  missing-%07d\n", 0, i}' > "$huge/SHA256SUMS"
firsts=() gaps=()
for ((round = 0; round < runs; round++)); do
  out=$("$check" "$huge/SHA256SUMS" 2> /dev/null || true)
  firsts+=("$(awk '{for (i = 1; i < NF; i++) if ($i == "first_rows_ms") print $(i+1)}' <<< "$out")")
  gaps+=("$(awk '{for (i = 1; i < NF; i++) if ($i == "longest_loop_gap_ms") print $(i+1)}' <<< "$out")")
done
echo "A list of 1000000 lines:"
printf '  first rows shown after %s ms (goal <= 1000), longest time the window could not answer a key %s ms (goal <= 50)\n' \
  "$(median "${firsts[@]}")" "$(median "${gaps[@]}")"
if [[ -x /usr/bin/time ]]; then
  # A list of missing files ends with status 1: only the figure counts.
  peak_kib() { { /usr/bin/time -v "$@" 2>&1 > /dev/null || true; } | awk -F': *' '/Maximum resident set size/ {print $2}'; }
  printf '  x\n' > "$work/one"
  (cd "$work" && "$vorbinsum" -a sha256 one > ONE.SUMS)
  base=$(peak_kib "$check" "$work/ONE.SUMS")
  big=$(peak_kib "$check" "$huge/SHA256SUMS")
  printf '  window peak resident size: one line %s KiB, a million lines %s KiB, %s bytes a row (goal: a few hundred)\n' \
    "$base" "$big" "$(( (big - base) * 1024 / 1000000 ))"
fi
