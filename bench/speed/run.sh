#!/usr/bin/env bash
# End-to-end speed of vorbinsum beside public tools: page cache warm, then
# cold, then the resident size while a 5 GiB file is hashed.
#
#   bench/speed/run.sh BUILD_DIR [SIZE_MIB] [RUNS]
#
# BUILD_DIR is a Release build that holds bin/vorbinsum,
# bench/speed/vorbin_read_loop and bench/speed/vorbin_worker_run (this script
# builds nothing). Makes a file of SIZE_MIB MiB (default 1024) of random bytes
# in a temporary folder, reads it once to warm the page cache, then runs every
# command RUNS times (default 9) and prints the median wall time (and the
# fastest run), the throughput and the ratios of the medians. The cold rows
# drop the page cache before each run (root only: echo 3 >
# /proc/sys/vm/drop_caches; skipped with a message otherwise). Peers that are
# not installed are left out (rhash, openssl: VORBIN_BENCH_PEERS=1
# scripts/install-deps.sh).
set -euo pipefail

build=${1:?usage: bench/speed/run.sh BUILD_DIR [SIZE_MIB] [RUNS]}
size_mib=${2:-1024}
runs=${3:-9}
vorbinsum=$build/bin/vorbinsum
readloop=$build/bench/speed/vorbin_read_loop
worker=$build/bench/speed/vorbin_worker_run
for tool in "$vorbinsum" "$readloop" "$worker"; do
  [[ -x $tool ]] || { echo "run.sh: $tool not found; build the targets vorbinsum, vorbin_read_loop and vorbin_worker_run" >&2; exit 2; }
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
cold=0  # 1: drop the page cache before every run
drop_caches() { sync; echo 3 > /proc/sys/vm/drop_caches; }
measure() {  # [RUNS]
  local -a samples=()
  local round i start end n=${1:-$runs}
  for ((round = 0; round < n; round++)); do
    for i in "${!labels[@]}"; do
      ((cold)) && drop_caches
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
add "worker alone, SHA1" "$worker" 2 "$file"
have openssl && add "openssl dgst -sha1" openssl dgst -sha1 "$file"
have rhash && add "rhash --sha1" rhash --sha1 "$file"
have sha1sum && add "sha1sum" sha1sum "$file"
add "vorbinsum -a md5" "$vorbinsum" -a md5 "$file"
have openssl && add "openssl dgst -md5" openssl dgst -md5 "$file"
have rhash && add "rhash --md5" rhash --md5 "$file"
have md5sum && add "md5sum" md5sum "$file"
add "vorbinsum -a crc32" "$vorbinsum" -a crc32 "$file"
have rhash && add "rhash --crc32" rhash --crc32 "$file"
add "vorbinsum -a sha256" "$vorbinsum" -a sha256 "$file"
have openssl && add "openssl dgst -sha256" openssl dgst -sha256 "$file"
have sha256sum && add "sha256sum" sha256sum "$file"
add "vorbinsum -a sha512" "$vorbinsum" -a sha512 "$file"
have openssl && add "openssl dgst -sha512" openssl dgst -sha512 "$file"
have sha512sum && add "sha512sum" sha512sum "$file"
add "read loop (16384 bytes)" "$readloop" "$file"
add "read loop (131072 bytes)" "$readloop" "$file" 131072
add "read loop (1 MiB)" "$readloop" "$file" 1048576
add "vorbinsum -a elf" "$vorbinsum" -a elf "$file"
add "read loop (1 MiB, two threads)" "$readloop" "$file" 1048576 2
add "vorbinsum -a xxh3" "$vorbinsum" -a xxh3 "$file"
have xxhsum && add "xxhsum -H3" xxhsum -H3 "$file"
add "vorbinsum -a xxh128" "$vorbinsum" -a xxh128 "$file"
have xxhsum && add "xxhsum -H2" xxhsum -H2 "$file"
add "vorbinsum -a xxh64" "$vorbinsum" -a xxh64 "$file"
have xxhsum && add "xxhsum -H1" xxhsum -H1 "$file"
add "vorbinsum -a blake3" "$vorbinsum" -a blake3 "$file"
add "vorbinsum -a blake2b" "$vorbinsum" -a blake2b "$file"
have openssl && add "openssl dgst -blake2b512" openssl dgst -blake2b512 "$file"
have b2sum && add "b2sum" b2sum "$file"
add "vorbinsum -a sha224" "$vorbinsum" -a sha224 "$file"
have openssl && add "openssl dgst -sha224" openssl dgst -sha224 "$file"
have sha224sum && add "sha224sum" sha224sum "$file"
add "vorbinsum -a sha384" "$vorbinsum" -a sha384 "$file"
have openssl && add "openssl dgst -sha384" openssl dgst -sha384 "$file"
have sha384sum && add "sha384sum" sha384sum "$file"
add "vorbinsum -a sha3-256" "$vorbinsum" -a sha3-256 "$file"
have openssl && add "openssl dgst -sha3-256" openssl dgst -sha3-256 "$file"
add "vorbinsum -a sha3-512" "$vorbinsum" -a sha3-512 "$file"
have openssl && add "openssl dgst -sha3-512" openssl dgst -sha3-512 "$file"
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
  printf '  %-6s vs fastest peer (%s): %sx  (goal >= 1.0: %s)\n' "$name" "$best" "$r" "$(verdict "$r" 1.0 ge)"
}
peer_ratio sha1 "vorbinsum -a sha1" "openssl dgst -sha1" "rhash --sha1" "sha1sum"
peer_ratio md5 "vorbinsum -a md5" "openssl dgst -md5" "rhash --md5" "md5sum"
peer_ratio sha256 "vorbinsum -a sha256" "openssl dgst -sha256" "sha256sum"
peer_ratio sha512 "vorbinsum -a sha512" "openssl dgst -sha512" "sha512sum"
peer_ratio xxh3 "vorbinsum -a xxh3" "xxhsum -H3"
peer_ratio xxh128 "vorbinsum -a xxh128" "xxhsum -H2"
peer_ratio xxh64 "vorbinsum -a xxh64" "xxhsum -H1"
peer_ratio blake2b "vorbinsum -a blake2b" "openssl dgst -blake2b512" "b2sum"
peer_ratio sha224 "vorbinsum -a sha224" "openssl dgst -sha224" "sha224sum"
peer_ratio sha384 "vorbinsum -a sha384" "openssl dgst -sha384" "sha384sum"
peer_ratio sha3-256 "vorbinsum -a sha3-256" "openssl dgst -sha3-256"
peer_ratio sha3-512 "vorbinsum -a sha3-512" "openssl dgst -sha3-512"
r=$(ratio "${secs[vorbinsum -a sha256]}" "${secs[vorbinsum -a blake3]}")
echo "  blake3 vs vorbinsum -a sha256: ${r}x  (goal >= 2.0: $(verdict "$r" 2.0 ge))"
if [[ -n ${secs[rhash --crc32]:-} ]]; then
  r=$(ratio "${secs[rhash --crc32]}" "${secs[vorbinsum -a crc32]}")
  echo "  crc32 vs rhash --crc32: ${r}x  (goal >= 3.0: $(verdict "$r" 3.0 ge))"
fi
echo
echo "Time ratios (vorbinsum time / peer time; below 1 means vorbinsum is faster)"
own_ratio() {  # text, ours, peer, goal
  [[ -n ${secs[$3]:-} ]] || { echo "  $1: $3 not installed"; return; }
  local r
  r=$(ratio "${secs[$2]}" "${secs[$3]}")
  printf '  %-44s %s  (goal <= %s: %s)\n' "$1" "$r" "$4" "$(verdict "$r" "$4" le)"
}
own_ratio "sha1 / openssl dgst -sha1" "vorbinsum -a sha1" "openssl dgst -sha1" 0.80
own_ratio "md5 / openssl dgst -md5" "vorbinsum -a md5" "openssl dgst -md5" 0.90
own_ratio "sha256 / openssl dgst -sha256" "vorbinsum -a sha256" "openssl dgst -sha256" 0.85
own_ratio "sha512 / openssl dgst -sha512" "vorbinsum -a sha512" "openssl dgst -sha512" 1.11
loop=$(fastest_peer "read loop (16384 bytes)" "read loop (131072 bytes)" "read loop (1 MiB)")
own_ratio "crc32 / fastest read loop ($loop)" "vorbinsum -a crc32" "$loop" 1.10
# A large file is read on two threads for the types that hash faster than
# one thread reads, so the two-thread loop is their ceiling too.
loop2=$(fastest_peer "read loop (16384 bytes)" "read loop (131072 bytes)" "read loop (1 MiB)" "read loop (1 MiB, two threads)")
own_ratio "xxh3 / fastest read loop ($loop2)" "vorbinsum -a xxh3" "$loop2" 1.10
own_ratio "xxh128 / fastest read loop ($loop2)" "vorbinsum -a xxh128" "$loop2" 1.10
own_ratio "xxh3 / read loop (1 MiB)" "vorbinsum -a xxh3" "read loop (1 MiB)" 1.10
own_ratio "sha224 / openssl dgst -sha224" "vorbinsum -a sha224" "openssl dgst -sha224" 1.11
own_ratio "sha384 / openssl dgst -sha384" "vorbinsum -a sha384" "openssl dgst -sha384" 1.11
own_ratio "sha3-256 / openssl dgst -sha3-256" "vorbinsum -a sha3-256" "openssl dgst -sha3-256" 1.11
own_ratio "sha3-512 / openssl dgst -sha3-512" "vorbinsum -a sha3-512" "openssl dgst -sha3-512" 1.11
own_ratio "blake2b / openssl dgst -blake2b512" "vorbinsum -a blake2b" "openssl dgst -blake2b512" 1.11
own_ratio "worker alone / vorbinsum, SHA1" "worker alone, SHA1" "vorbinsum -a sha1" 1.10

echo
cold_runs=$(( runs < 3 ? runs : 3 ))
if [[ $(id -u) -ne 0 ]] || ! (drop_caches) 2> /dev/null; then
  echo "Cold file: skipped (dropping the page cache needs root: echo 3 > /proc/sys/vm/drop_caches)"
else
  echo "Cold file: page cache dropped before every run, median of $cold_runs runs"
  labels=()
  commands=()
  add "dd bs=1M" dd if="$file" of=/dev/null bs=1M status=none
  add "vorbinsum -a crc32 (cold)" "$vorbinsum" -a crc32 "$file"
  add "vorbinsum -a sha1 (cold)" "$vorbinsum" -a sha1 "$file"
  cold=1
  measure "$cold_runs"
  cold=0
  for label in "${labels[@]}"; do show "$label"; done
  own_ratio "crc32 cold / dd" "vorbinsum -a crc32 (cold)" "dd bs=1M" 1.10
  own_ratio "sha1 cold / dd" "vorbinsum -a sha1 (cold)" "dd bs=1M" 1.10
fi

echo
# Peak resident size (VmHWM) of one run, in KiB: /usr/bin/time -v when it is
# there, else the kernel's figure read while the process runs.
peak_kib() {
  if [[ -x /usr/bin/time ]]; then
    /usr/bin/time -v "$@" 2>&1 > /dev/null | awk -F': *' '/Maximum resident set size/ {print $2}'
    return
  fi
  "$@" > /dev/null & local pid=$! hwm=0 v
  while kill -0 "$pid" 2> /dev/null; do
    v=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2> /dev/null || true)
    [[ -n $v ]] && hwm=$v
    sleep 0.05
  done
  wait "$pid" || true
  echo "$hwm"
}
sparse=$work/sparse-5g.bin
empty=$work/empty.bin
truncate -s 5G "$sparse"
: > "$empty"
base=$(peak_kib "$vorbinsum" -a sha1 "$empty")
big=$(peak_kib "$vorbinsum" -a sha1 "$sparse")
grow=$(( big - base ))
echo "Memory: vorbinsum -a sha1 peak resident size, empty file ${base} KiB, 5 GiB sparse file ${big} KiB"
printf '  growth %s KiB (goal < 8192 KiB: %s); peak %s KiB (goal < 32768 KiB: %s)\n' "$grow" \
  "$(verdict "$grow" 8191 le)" "$big" "$(verdict "$big" 32767 le)"
wbase=$(peak_kib "$worker" 2 "$empty")
wbig=$(peak_kib "$worker" 2 "$sparse")
printf '  worker alone: empty file %s KiB, 5 GiB sparse file %s KiB, growth %s KiB (goal < 8192 KiB: %s)\n' \
  "$wbase" "$wbig" "$((wbig - wbase))" "$(verdict "$((wbig - wbase))" 8191 le)"
