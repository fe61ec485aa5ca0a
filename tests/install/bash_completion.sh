#!/usr/bin/env bash
# vorbinsum's bash completion, loaded into a bash of its own as
# bash-completion loads it: it registers a completion function for vorbinsum,
# completes every option `vorbinsum --help` lists, the types the help names
# after -a (with bash's words split at '=' or not), and file names elsewhere.
#   bash_completion.sh VORBINSUM COMPLETION_FILE
set -euo pipefail
vorbinsum=$1
completion=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "bash_completion: $*" >&2
  exit 1
}

# What the help lists: the options, and the types of "--algorithm=TYPE  md5, sha1 ... or elf".
help=$("$vorbinsum" --help)
options=$(sed -nE 's/^  (-[a-z], |    )(--[a-z-]+).*/\1 \2/p' <<<"$help" | tr -s ' ,' '\n' | grep . | sort | tr '\n' ' ')
types=$(sed -nE 's/^  -a, --algorithm=TYPE +(.*) \(default.*/\1/p' <<<"$help" | sed 's/ or /, /' | tr -s ' ,' '\n' | grep . | sort | tr '\n' ' ')
[[ -n $types ]] || fail "no types found in vorbinsum --help"

touch "$work/SHA256SUMS" "$work/SHA1SUMS" "$work/other"
# Completes the words given (the last one being typed) in a clean bash and
# prints the candidates sorted on one line.
complete_words() {
  (cd "$work" && bash --norc --noprofile -c '
    source "$1" || exit 1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    function=$(complete -p vorbinsum | sed -nE "s/.*-F ([^ ]+) vorbinsum$/\1/p")
    "$function" vorbinsum "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "' bash "$completion" "$@")
}

registered=$(bash --norc --noprofile -c 'source "$1" && complete -p vorbinsum' bash "$completion")
[[ $registered == "complete -F "*" vorbinsum" ]] || fail "no completion function for vorbinsum: '$registered'"

check() {  # expected candidates, then the words
  local expected=$1
  shift
  local got
  got=$(complete_words "$@")
  [[ $got == "$expected" ]] || fail "completing '$*': '$got', expected '$expected'"
}
# "-" lists every option; an option that takes a value after '=' is offered with it.
expected_options=$(sed -E 's/--(algorithm|jobs|length) /--\1= /g' <<<"$options" | tr ' ' '\n' | grep . | sort | tr '\n' ' ')
check "$expected_options" vorbinsum -
check "--status --strict " vorbinsum --st
check "--algorithm= " vorbinsum --alg
check "$types" vorbinsum -a ""
check "$types" vorbinsum --algorithm ""
check "$types" vorbinsum --algorithm = ""
check "sha1 sha224 sha256 sha3-256 sha3-512 sha384 sha512 " vorbinsum -c -a sh
check "xxh128 xxh3 xxh64 " vorbinsum -a xx
check "crc32 " vorbinsum --algorithm = c
check "--algorithm=md5 " vorbinsum --algorithm=m
check "SHA1SUMS SHA256SUMS " vorbinsum -c SHA
check "other " vorbinsum -a md5 ot
echo "bash_completion: passed"
