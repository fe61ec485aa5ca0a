#!/usr/bin/env bash
# vorbinsum -c beside sha256sum -c on a list whose one line is very long (a
# name no system opens): peak resident size and time of each. A list line
# has no length limit in either, so what counts is how many times the line
# is held at once.
#
#   bench/speed/long_line.sh BUILD_DIR [LINE_MIB]
#
# BUILD_DIR holds bin/vorbinsum; LINE_MIB (default 256) is the line's size.
set -euo pipefail

build=$(realpath "${1:?usage: bench/speed/long_line.sh BUILD_DIR [LINE_MIB]}")
line_mib=${2:-256}
vorbinsum=$build/bin/vorbinsum
[[ -x $vorbinsum ]] || { echo "long_line.sh: $vorbinsum not found" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/vorbin-long-line.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
{
  printf '%s  ' e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855
  head -c $((line_mib << 20)) /dev/zero | tr '\0' n
  printf '\n'
} >list

echo "one line of $line_mib MiB"
for tool in sha256sum "$vorbinsum -a sha256"; do
  /usr/bin/time -f "%M KB peak  %e s  $(basename "${tool%% *}")" $tool -c list >/dev/null 2>err || true
  tail -n 1 err
done
