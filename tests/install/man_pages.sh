#!/usr/bin/env bash
# The manual pages: each renders at 80 columns without a warning from man or
# groff, and vorbinsum's page names every option `vorbinsum --help` lists.
#   man_pages.sh VORBINSUM MAN_FOLDER
set -euo pipefail
vorbinsum=$1
folder=$2
fail() {
  echo "man_pages: $*" >&2
  exit 1
}

for page in vorbin.1 vorbinsum.1; do
  [[ -f $folder/$page ]] || fail "$folder/$page is missing"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$folder/$page" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "$page renders with warnings: $warnings"
done

# ASCII rendering, so that an option reads as it is typed.
text=$(LC_ALL=C MANWIDTH=80 man -l "$folder/vorbinsum.1" 2>/dev/null)
# The options of the help's option lines: "  -a, --algorithm=TYPE", "      --tag".
mapfile -t options < <("$vorbinsum" --help | sed -nE 's/^  (-[a-z], |    )(--[a-z-]+).*/\1 \2/p' | tr -s ' ,' '\n' | grep .)
((${#options[@]} >= 16)) || fail "found only ${#options[@]} options in vorbinsum --help: ${options[*]}"
missing=()
for option in "${options[@]}"; do
  grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" <<<"$text" || missing+=("$option")
done
((${#missing[@]} == 0)) || fail "vorbinsum.1 does not name ${missing[*]}"
for example in 'vorbinsum -c SHA256SUMS'; do
  grep -qF -- "$example" <<<"$text" || fail "vorbinsum.1 lacks the example '$example'"
done
grep -qF -- 'vorbin --check SHA256SUMS' <(LC_ALL=C MANWIDTH=80 man -l "$folder/vorbin.1" 2>/dev/null) ||
  fail "vorbin.1 lacks the example 'vorbin --check SHA256SUMS'"
echo "man_pages: ${#options[@]} options named, no warnings"
