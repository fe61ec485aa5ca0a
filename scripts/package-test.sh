#!/usr/bin/env bash
# Installs the Debian package on this machine and takes it off again: dpkg -i,
# the programs run from /usr/bin by an unprivileged user (nobody), the manual
# pages and completion found where man and bash-completion look, the
# package's triggers having taught the MIME cache the checksum-list types;
# then dpkg -r, and nothing of the package left. The package is removed on
# every exit, also when a check fails. The MIME type is asked of GIO, as the
# file managers ask it (xdg-mime, outside a desktop session, asks `file`,
# which knows no checksum list). As root; it changes this machine, so the
# test command does not run it. Builds the package first unless one is named.
#   bash scripts/package-test.sh [PACKAGE.deb]
set -euo pipefail
cd "$(dirname "$0")/.."
[[ $(id -u) -eq 0 ]] || { echo "package-test: run as root (it installs a package)" >&2; exit 1; }
fail() {
  echo "package-test: FAILED: $*" >&2
  exit 1
}
deb=${1:-}
[[ -n $deb ]] || deb=$(bash scripts/package.sh | tail -n 1)
deb=$(realpath "$deb")
if dpkg-query -W -f='${Status}' vorbin 2>/dev/null | grep -q 'installed'; then
  fail "vorbin is installed already; remove it first"
fi

work=$(mktemp -d)
installed=no
cleanup() {
  local status
  status=$(dpkg-query -W -f='${Status}' vorbin 2>/dev/null || true)
  if [[ $installed == yes && -n $status && $status != *not-installed ]]; then
    echo "== dpkg -r vorbin (on the way out)" >&2
    dpkg -r vorbin >&2 || echo "package-test: dpkg -r vorbin failed: remove it by hand" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
mkdir "$work/data-home"
# The MIME type as GIO gives it from the system's MIME cache (an empty
# XDG_DATA_HOME: no type of this user's own); empty when GIO cannot tell.
mime_type() {
  env XDG_DATA_HOME="$work/data-home" XDG_DATA_DIRS=/usr/local/share:/usr/share \
    gio info -a standard::content-type "$1" 2>/dev/null | sed -n 's/^ *standard::content-type: //p' || true
}

echo "== dpkg -i $(basename "$deb")"
installed=yes
dpkg -i "$deb"
dpkg-query -W -f='${Package} ${Version} ${Status}\n' vorbin
dpkg -L vorbin | sort >"$work/files"
echo "$(grep -c . "$work/files") paths installed"

echo "== vorbinsum and vorbin as nobody"
home=$work/home
mkdir -p "$home/run"
chmod 700 "$home/run"
printf 'installed' >"$home/data.txt"
(cd "$home" && sha256sum data.txt >SHA256SUMS)
chown -R 65534:65534 "$home"
as_nobody() { (cd "$home" && setpriv --reuid=65534 --regid=65534 --clear-groups env -i HOME="$home" \
  XDG_RUNTIME_DIR="$home/run" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"); }
[[ $(command -v vorbinsum) == /usr/bin/vorbinsum ]] || fail "vorbinsum is not on the PATH in /usr/bin"
as_nobody vorbinsum --version | head -n 1
as_nobody vorbinsum -a sha256 data.txt
as_nobody vorbinsum -c SHA256SUMS
source tests/install/run_window.sh
run_window "$home" /usr/bin/vorbin setpriv --reuid=65534 --regid=65534 --clear-groups
[[ -f $home/.config/Vorbin/Vorbin.ini ]] || fail "vorbin kept no settings in ~/.config/Vorbin"
echo "vorbin started offscreen, ended on SIGTERM with status 0, settings in ~/.config/Vorbin/"

echo "== what the system sees"
man -w vorbinsum vorbin
bash -c 'source /usr/share/bash-completion/bash_completion && __load_completion vorbinsum && complete -p vorbinsum'
mime=$(mime_type "$home/SHA256SUMS")
echo "SHA256SUMS is $mime"
[[ $mime == text/x-checksum-list ]] || fail "the MIME cache does not know checksum lists"

echo "== dpkg -r vorbin"
dpkg -r vorbin
status=$(dpkg-query -W -f='${Status}' vorbin 2>/dev/null || true)
echo "status after removal: ${status:-unknown to dpkg}"
[[ -z $status || $status == "deinstall ok not-installed" ]] || fail "dpkg still holds vorbin: $status"
left=()
while read -r path; do
  [[ -e $path && ! -d $path ]] && left+=("$path")
done <"$work/files"
# Folders of the package's own that dpkg would have removed once empty.
for folder in /usr/share/vorbin /usr/share/doc/vorbin; do [[ -e $folder ]] && left+=("$folder"); done
((${#left[@]} == 0)) || fail "left behind: ${left[*]}"
mime=$(mime_type "$home/SHA256SUMS")
echo "SHA256SUMS is now ${mime:-unknown}"
[[ $mime != text/x-checksum-list ]] || fail "the MIME cache still holds the package's types"
echo "package-test: passed (nothing of vorbin left in the system)"
