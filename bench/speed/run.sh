#!/usr/bin/env bash
# End-to-end speed of vorbinsum beside public tools, page cache warm.
#
#   bench/speed/run.sh BUILD_DIR [SIZE_MIB] [RUNS]
#
# BUILD_DIR is a Release build that holds bin/vorbinsum and
# bench/speed/vorbin_read_loop (this script builds nothing). Makes a file of
# SIZE_MIB MiB (default 1024) of random bytes in a temporary folder, reads it
# once to warm the page cache, then runs every command RUNS times (default 9)
# and prints the median wall time (and the fastest run), the throughput and
# the ratios of the medians. Peers that are not installed are left out
# (rhash, openssl: VORBIN_BENCH_PEERS=1 scripts/install-deps.sh).
set -euo pipefail

build=${1:?usage: bench/speed/run.sh BUILD_DIR [SIZE_MIB] [RUNS]}
size_mib=${2:-1024}
runs=${3:-9}
vorbinsum=$build/bin/vorbinsum
readloop=$build/bench/speed/vorbin_read_loop
for tool in "$vorbinsum" "$readloop"; do
  [[ -x $tool ]] || { echo "run.sh: $tool not found; build the targets vorbinsum and vorbin_read_loop" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/vorbin-speed.XXXXXX")
trap 'rm -rf "$work"' EXIT
file=$work/data.bin
head -c "$((size_mib * 1024 * 1024))" /dev/urandom > "$file"
bytes=$(stat -c %s "$file")
cat "$file" > /dev/null; cat "$file" > /dev/null

have() { command -v "$1" > /dev/null 2>&1; }

# Every command runs once per round, RUNS rounds, so that a change in the
# machine's load (other jobs on a shared host) falls on all of them alike.
labels=()
commands=()
add() {  # label, command...
  labels+=("$1"); shift
  commands+=("$(printf '%q ' "$@")")
}

declare -A secs fastest
measure() {
  local -a samples=()
  local round i start end
  for ((round = 0; round < runs; round++)); do
    for i in "${!labels[@]}"; do
      start=$(date +%s%N)
      eval "${commands[$i]}" > /dev/null
      end=$(date +%s%N)
      samples[$i]+="$((end - start)) "
    done
  done
  for i in "${!labels[@]}"; do
    secs[${labels[$i]}]=$(printf '%s\n' ${samples[$i]} | sort -n |
      awk '{a[NR]=$1} END {m = (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2; printf "%.4f\n", m / 1e9}')
    fastest[${labels[$i]}]=$(printf '%s\n' ${samples[$i]} | sort -n | awk 'NR == 1 {printf "%.4f\n", $1 / 1e9}')
  done
}

show() {  # label
  awk -v l="$1" -v s="${secs[$1]}" -v f="${fastest[$1]}" -v b="$bytes" \
    'BEGIN {printf "  %-28s %8.3f s  %6.2f GB/s   (fastest run %.3f s)\n", l, s, b / s / 1e9, f}'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

echo "vorbinsum speed: $((bytes / 1048576)) MiB file, page cache warm, median of $runs runs"
echo "CPU: $(lscpu | sed -n 's/^Model name: *//p')"
echo "kernels: $("$build/bench/kernels/vorbin_kernels_bench" --benchmark_filter=ELF/portable --benchmark_min_time=0.01 2>&1 | sed -n 's/^kernels: //p' || true)"
echo

fastest_peer() {  # labels... -> the label with the smallest time among those measured
  local best="" label
  for label in "$@"; do
    [[ -n ${secs[$label]:-} ]] || continue
    if [[ -z $best ]] || awk -v a="${secs[$label]}" -v b="${secs[$best]}" 'BEGIN {exit !(a < b)}'; then best=$label; fi
  done
  echo "$best"
}

verdict() {  # value, goal, "ge"|"le"
  if awk -v v="$1" -v g="$2" -v op="$3" 'BEGIN {exit !((op == "ge") ? v >= g : v <= g)}'; then echo "ok"; else echo "MISSED"; fi
}

add "vorbinsum -a sha1" "$vorbinsum" -a sha1 "$file"
have openssl && add "openssl dgst -sha1" openssl dgst -sha1 "$file"
have rhash && add "rhash --sha1" rhash --sha1 "$file"
have sha1sum && add "sha1sum" sha1sum "$file"
add "vorbinsum -a md5" "$vorbinsum" -a md5 "$file"
have openssl && add "openssl dgst -md5" openssl dgst -md5 "$file"
have rhash && add "rhash --md5" rhash --md5 "$file"
have md5sum && add "md5sum" md5sum "$file"
add "vorbinsum -a crc32" "$vorbinsum" -a crc32 "$file"
have rhash && add "rhash --crc32" rhash --crc32 "$file"
add "read loop (16384 bytes)" "$readloop" "$file"
add "vorbinsum -a elf" "$vorbinsum" -a elf "$file"
measure

for label in "${labels[@]}"; do show "$label"; done
echo

echo "Ratios (peer time / vorbinsum time; above 1 means vorbinsum is faster)"
peer_ratio() {  # algorithm, vorbinsum label, peer labels...
  local name=$1 ours=$2; shift 2
  local best r
  best=$(fastest_peer "$@")
  if [[ -z $best ]]; then echo "  $name: no peer installed"; return; fi
  r=$(ratio "${secs[$best]}" "${secs[$ours]}")
  printf '  %-5s vs fastest peer (%s): %sx  (goal >= 1.0: %s)\n' "$name" "$best" "$r" "$(verdict "$r" 1.0 ge)"
}
peer_ratio sha1 "vorbinsum -a sha1" "openssl dgst -sha1" "rhash --sha1" "sha1sum"
peer_ratio md5 "vorbinsum -a md5" "openssl dgst -md5" "rhash --md5" "md5sum"
if [[ -n ${secs[rhash --crc32]:-} ]]; then
  r=$(ratio "${secs[rhash --crc32]}" "${secs[vorbinsum -a crc32]}")
  echo "  crc32 vs rhash --crc32: ${r}x  (goal >= 3.0: $(verdict "$r" 3.0 ge))"
fi
r=$(ratio "${secs[vorbinsum -a crc32]}" "${secs[read loop (16384 bytes)]}")
echo "  crc32 time / bare read loop time: ${r}  (goal <= 1.20: $(verdict "$r" 1.20 le))"
