#!/usr/bin/env bash
# Installs Vorbin into a temporary prefix and runs the installed programs from
# there. Read-only and as an ordinary user (root's writes pass any permission,
# so root runs them as "nobody"): vorbinsum hashes a file as sha1sum does, and
# vorbin, started on the offscreen platform and ended with SIGTERM, exits 0
# and keeps its settings in ~/.config/Vorbin/, never in the prefix. Writable
# and run by whoever runs the test (root included): the same. A copy of the
# program on its own in a writable folder (portable use) keeps them beside
# itself. Neither writes Qt's QtProject.conf into ~/.config.
#   install_read_only.sh BUILD_FOLDER APP_ID
set -euo pipefail
build=$1
app_id=$2

work=$(mktemp -d)
cleanup() {
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
prefix=$work/prefix
fail() {
  echo "install_read_only: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/vorbin bin/vorbinsum share/vorbin/installed \
  "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
  "share/icons/hicolor/scalable/apps/$app_id.svg"; do
  [[ -f $prefix/$file ]] || fail "$file was not installed"
done
for size in 16 32 48 64 128 256; do
  [[ -f $prefix/share/icons/hicolor/${size}x$size/apps/$app_id.png ]] || fail "the ${size} px icon was not installed"
done
chmod -R a-w,a+rX "$prefix"

# A home folder of its own for each run; USER_IDS (uid:gid) owns it.
make_home() {
  local home=$work/$1
  mkdir -p "$home/run"
  chmod 700 "$home/run"
  printf 'abc' >"$home/abc.txt"
  [[ -z ${2:-} ]] || chown -R "$2" "$home"
  echo "$home"
}

as_nobody=()
nobody_ids=
if [[ $(id -u) -eq 0 ]]; then
  as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  nobody_ids=65534:65534
fi
home=$(make_home home "$nobody_ids")
run() { "${as_nobody[@]}" env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"; }

# vorbinsum from the read-only prefix.
expected=$(cd "$home" && sha1sum abc.txt)
got=$(cd "$home" && run "$prefix/bin/vorbinsum" -a sha1 abc.txt) || fail "vorbinsum failed"
[[ $got == "$expected" ]] || fail "vorbinsum printed '$got', sha1sum '$expected'"

# run_window HOME PROGRAM [PREFIX...]: vorbin started offscreen and ended.
source "$(dirname "$0")/run_window.sh"

# Vorbin.ini in HOME's ~/.config/Vorbin/, nothing of Vorbin's in the prefix,
# and no Qt settings in ~/.config outside Vorbin's folder.
expect_user_settings() {
  local home=$1 what=$2
  [[ -f $home/.config/Vorbin/Vorbin.ini ]] || fail "$what: vorbin did not keep its settings in ~/.config/Vorbin/Vorbin.ini"
  if find "$prefix" -name 'Vorbin.*' | grep -q .; then fail "$what: vorbin wrote into the prefix"; fi
  if find "$home/.config" -path "$home/.config/Vorbin" -prune -o -name 'QtProject*' -print | grep -q .; then
    fail "$what: Qt's settings were written into ~/.config"
  fi
}

# From the read-only prefix, as an ordinary user.
run_window "$home" "$prefix/bin/vorbin" "${as_nobody[@]}"
expect_user_settings "$home" "read-only prefix"

# From a prefix that whoever runs the test may write (root may write into
# any prefix): an installed copy still keeps its settings in the user's folder.
chmod -R u+w "$prefix"
home=$(make_home home-owner)
run_window "$home" "$prefix/bin/vorbin"
expect_user_settings "$home" "writable prefix"

# A copy of the program alone in a writable folder: portable, its settings
# beside it and nothing in the home folder's ~/.config.
mkdir "$work/portable"
cp "$prefix/bin/vorbin" "$work/portable/vorbin"
home=$(make_home home-portable)
run_window "$home" "$work/portable/vorbin"
[[ -f $work/portable/Vorbin.ini ]] || fail "the portable copy did not keep its settings beside itself"
[[ ! -e $home/.config ]] || fail "the portable copy wrote into ~/.config: $(find "$home/.config")"
echo "install_read_only: passed"
