#!/usr/bin/env bash
# The window beside vorbinsum and beside the job cycle without a window:
# one large file from the start of the program to the digest shown, a
# dropped folder of many small files, how long the window's event loop could
# not answer a key meanwhile, how fast Escape stops a job, and the resident
# size while a 5 GiB file is hashed.
#
#   bench/speed/window.sh BUILD_DIR [SIZE_MIB] [COUNT] [RUNS]
#
# BUILD_DIR is a Release build holding bin/vorbinsum and bench/window/
# vorbin_window_run and vorbin_cycle_run. SIZE_MIB (default 2048) is the
# large file, COUNT (default 10000) the files of 1000 bytes in the folder,
# RUNS (default 5) the runs of each command, in turn. The window runs on the
# offscreen platform unless QT_QPA_PLATFORM says otherwise (it paints all the
# same), with settings at their defaults (SHA1, no log, beep on).
set -euo pipefail

build=${1:?usage: bench/speed/window.sh BUILD_DIR [SIZE_MIB] [COUNT] [RUNS]}
size_mib=${2:-2048}
count=${3:-10000}
runs=${4:-5}
vorbinsum=$build/bin/vorbinsum
window=$build/bench/window/vorbin_window_run
cycle=$build/bench/window/vorbin_cycle_run
for tool in "$vorbinsum" "$window" "$cycle"; do
  [[ -x $tool ]] || { echo "window.sh: $tool not found; build vorbinsum, vorbin_window_run and vorbin_cycle_run" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/vorbin-window.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The programs keep Vorbin.ini beside themselves: copies in the scratch
# folder start from the default settings every time. A runtime folder of our
# own, so that a running Vorbin never takes the files.
cp "$window" "$cycle" "$work/"
window=$work/vorbin_window_run
cycle=$work/vorbin_cycle_run
mkdir -m 700 "$work/config" "$work/runtime"
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

file=$work/large.bin
head -c "$((size_mib * 1024 * 1024))" /dev/urandom > "$file"
cat "$file" > /dev/null
folder=$work/many
mkdir "$folder"
head -c "$((count * 1000))" /dev/urandom | split -a 6 -d -b 1000 - "$folder/f"
files=("$folder"/f*)
cat "${files[@]}" > /dev/null

now() { date +%s%N; }
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
field() { awk -v k="$1" '{for (i = 1; i < NF; i++) if ($i == k) print $(i+1)}'; }  # the value after a key
verdict() { awk -v v="$1" -v g="$2" 'BEGIN {print (v <= g) ? "ok" : "MISSED"}'; }

echo "Window speed, $(lscpu | sed -n 's/^Model name: *//p'), median of $runs runs in turn"
echo
# One large file: whole processes, start to digest shown (the window quits
# once it is shown).
ours=() peer=() gaps=() paints=()
for ((round = 0; round < runs; round++)); do
  start=$(now); out=$("$window" file "$file" 2> /dev/null); end=$(now)
  ours+=("$(( end - start ))"); gaps+=("$(field longest_loop_gap_ms <<< "$out")"); paints+=("$(field bar_repaints <<< "$out")")
  start=$(now); "$vorbinsum" -a sha1 "$file" > /dev/null; end=$(now)
  peer+=("$(( end - start ))")
done
w=$(median "${ours[@]}"); v=$(median "${peer[@]}")
r=$(awk -v a="$w" -v b="$v" 'BEGIN {printf "%.2f", a / b}')
printf '%s MiB file, SHA1, start to digest shown:\n' "$size_mib"
printf '  vorbin (window)        %8.3f s\n  vorbinsum -a sha1      %8.3f s\n' "$(awk -v n="$w" 'BEGIN {print n / 1e9}')" \
  "$(awk -v n="$v" 'BEGIN {print n / 1e9}')"
printf '  window / vorbinsum     %8s   (goal <= 1.10: %s)\n' "$r" "$(verdict "$r" 1.10)"
printf '  longest time the window could not answer a key: %s ms (median of runs); progress bar repainted %s times\n' \
  "$(median "${gaps[@]}")" "$(median "${paints[@]}")"
esc=$("$window" escape "$file" 300 2> /dev/null | field escape_ms)
if [[ $esc == none ]]; then
  echo "  Escape 0.3 s after the start: the job had already ended (use a larger file)"
else
  printf '  Escape pressed 0.3 s after the start stopped it in %s ms\n' "$esc"
fi
echo

# The dropped folder: the window against the job cycle with a recording view
# and no window; vorbinsum on the same files for scale.
wt=() ct=() st=() wgaps=()
for ((round = 0; round < runs; round++)); do
  out=$("$window" folder "$folder" 2> /dev/null)
  wt+=("$(field elapsed_ms <<< "$out")"); wgaps+=("$(field longest_loop_gap_ms <<< "$out")")
  ct+=("$("$cycle" "$folder" | field elapsed_ms)")
  start=$(now); "$vorbinsum" -a sha1 "${files[@]}" > /dev/null; end=$(now)
  st+=("$(awk -v n="$(( end - start ))" 'BEGIN {print n / 1e6}')")
done
w=$(median "${wt[@]}"); c=$(median "${ct[@]}"); s=$(median "${st[@]}")
per() { awk -v ms="$1" -v n="$count" 'BEGIN {printf "%.0f", ms * 1000 / n}'; }
r=$(awk -v a="$w" -v b="$c" 'BEGIN {printf "%.2f", a / b}')
echo "Dropped folder of $count files of 1000 bytes, SHA1, drop to last digest:"
printf '  window                 %8.0f ms   %5s us a file\n' "$w" "$(per "$w")"
printf '  job cycle, no window   %8.0f ms   %5s us a file\n' "$c" "$(per "$c")"
printf '  vorbinsum -a sha1      %8.0f ms   %5s us a file (whole process)\n' "$s" "$(per "$s")"
printf '  window / job cycle     %8s   (goal <= 2.0: %s)\n' "$r" "$(verdict "$r" 2.0)"
printf '  longest time the window could not answer a key: %s ms (median of runs)\n' "$(median "${wgaps[@]}")"
echo

# Resident size: the window on an empty file and on a 5 GiB sparse file.
peak_kib() { /usr/bin/time -v "$@" 2>&1 > /dev/null | awk -F': *' '/Maximum resident set size/ {print $2}'; }
if [[ -x /usr/bin/time ]]; then
  truncate -s 5G "$work/sparse.bin"
  : > "$work/empty.bin"
  base=$(peak_kib "$window" file "$work/empty.bin")
  big=$(peak_kib "$window" file "$work/sparse.bin")
  printf 'Memory: window peak resident size, empty file %s KiB, 5 GiB sparse file %s KiB, growth %s KiB (goal < 8192 KiB: %s)\n' \
    "$base" "$big" "$(( big - base ))" "$(verdict "$(( big - base ))" 8191)"
else
  echo "Memory: skipped (/usr/bin/time is not installed)"
fi
