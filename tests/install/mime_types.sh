#!/usr/bin/env bash
# Installs Vorbin into a temporary prefix and asks, as a file manager would,
# what a checksum list is and what opens it: the install has rebuilt the
# prefix's MIME and desktop caches; each list name, in any case, is
# text/x-checksum-list or text/x-sfv, a plain .txt stays text/plain; both types
# open in the hidden check entry, and the menu entry claims none.
# xdg-mime answers through GIO (as the GNOME, Xfce, MATE and Cinnamon file
# managers do), which weighs globs by the shared-mime-info rules.
#   mime_types.sh BUILD_FOLDER APP_ID
set -euo pipefail
build=$1
app_id=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() {
  echo "mime_types: $*" >&2
  exit 1
}

# Run with no DESTDIR of the caller's: the caches are rebuilt only without one.
env -u DESTDIR cmake --install "$build" --prefix "$prefix" >/dev/null
[[ -f $prefix/share/mime/mime.cache ]] || fail "the install did not rebuild share/mime"
[[ -f $prefix/share/applications/mimeinfo.cache ]] || fail "the install did not rebuild the desktop cache"
XDG_DATA_DIRS="$prefix/share:/usr/share" update-mime-database "$prefix/share/mime"

ask() {  # xdg-mime ARGS..., in the folder of the sample files
  (cd "$work/files" && env XDG_CURRENT_DESKTOP=GNOME XDG_DATA_DIRS="$prefix/share:/usr/share" \
    XDG_DATA_HOME="$work/data-home" XDG_CONFIG_HOME="$work/config-home" xdg-mime "$@")
}

mkdir "$work/files" "$work/data-home" "$work/config-home"
failures=0
while read -r name expected; do
  printf '0123456789abcdef  x\n' >"$work/files/$name"
  got=$(ask query filetype "$name") || got="(xdg-mime failed)"
  if [[ $got != "$expected" ]]; then
    echo "mime_types: $name is '$got', not $expected" >&2
    failures=$((failures + 1))
  fi
done <<'NAMES'
SHA256SUMS text/x-checksum-list
sha256sums text/x-checksum-list
MD5SUMS text/x-checksum-list
SHA1SUMS.txt text/x-checksum-list
sha256sums.txt text/x-checksum-list
CHECKSUM text/x-checksum-list
CHECKSUMS text/x-checksum-list
checksums text/x-checksum-list
Fedora-Everything-39-CHECKSUM text/x-checksum-list
x.iso.sha256 text/x-checksum-list
X.ISO.SHA256 text/x-checksum-list
x.md5 text/x-checksum-list
x.sha1 text/x-checksum-list
x.sha512 text/x-checksum-list
x.md5sum text/x-checksum-list
x.sha256sum text/x-checksum-list
X.SHA512SUM text/x-checksum-list
x.sfv text/x-sfv
X.SFV text/x-sfv
x.txt text/plain
notes.TXT text/plain
NAMES
((failures == 0)) || fail "$failures names typed wrongly"

for type in text/x-checksum-list text/x-sfv; do
  got=$(ask query default "$type")
  [[ $got == "$app_id.Check.desktop" ]] || fail "$type opens in '$got', not $app_id.Check.desktop"
done

check=$prefix/share/applications/$app_id.Check.desktop
grep -qx 'NoDisplay=true' "$check" || fail "the check entry shows in menus"
grep -qx 'Exec=vorbin --check %F' "$check" || fail "the check entry does not start vorbin --check"
desktop-file-validate "$check" || fail "the installed check entry is not valid"
if grep -q '^MimeType=' "$prefix/share/applications/$app_id.desktop"; then
  fail "the menu entry claims file types"
fi
echo "mime_types: passed"
