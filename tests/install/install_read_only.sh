#!/usr/bin/env bash
# Installs Vorbin into a temporary prefix, makes the prefix read-only and runs
# the installed programs from there as an ordinary user (root's writes pass
# any permission, so root runs them as "nobody"): vorbinsum hashes a file as
# sha1sum does, and vorbin, started on the offscreen platform and ended with
# SIGTERM, exits 0 and keeps its settings in ~/.config/Vorbin/, never in the
# prefix.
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
for file in bin/vorbin bin/vorbinsum \
  "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
  "share/icons/hicolor/scalable/apps/$app_id.svg"; do
  [[ -f $prefix/$file ]] || fail "$file was not installed"
done
for size in 16 32 48 64 128 256; do
  [[ -f $prefix/share/icons/hicolor/${size}x$size/apps/$app_id.png ]] || fail "the ${size} px icon was not installed"
done
chmod -R a-w,a+rX "$prefix"

home=$work/home
mkdir "$home"
printf 'abc' >"$home/abc.txt"
as_user=()
if [[ $(id -u) -eq 0 ]]; then
  chown -R 65534:65534 "$home"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
run() { "${as_user[@]}" env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"; }

# vorbinsum from the read-only prefix.
expected=$(cd "$home" && sha1sum abc.txt)
got=$(cd "$home" && run "$prefix/bin/vorbinsum" -a sha1 abc.txt) || fail "vorbinsum failed"
[[ $got == "$expected" ]] || fail "vorbinsum printed '$got', sha1sum '$expected'"

# vorbin from the read-only prefix: started offscreen, then asked to end.
# Started as a simple command, so the job's process becomes vorbin itself.
"${as_user[@]}" env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen \
  "$prefix/bin/vorbin" >"$work/vorbin.out" 2>&1 &
pid=$!
# Wait until the process is vorbin and has set up its SIGTERM handling
# (caught, or blocked for a signal file descriptor), so that the signal asks
# it to end instead of killing it.
sigterm_bit=$((1 << (15 - 1)))
handled=0
for ((try = 0; try < 100 && !handled; ++try)); do
  kill -0 "$pid" 2>/dev/null || break
  if [[ $(readlink "/proc/$pid/exe" 2>/dev/null) == "$prefix/bin/vorbin" ]]; then
    for mask in $(awk '/^Sig(Cgt|Blk):/ {print $2}' "/proc/$pid/status" 2>/dev/null); do
      if (((16#$mask & sigterm_bit) != 0)); then handled=1; fi
    done
  fi
  ((handled)) || sleep 0.1
done
kill -TERM "$pid" 2>/dev/null || true
status=0
wait "$pid" || status=$?
[[ $status -eq 0 ]] || { cat "$work/vorbin.out" >&2; fail "vorbin ended with status $status after SIGTERM"; }
[[ -f $home/.config/Vorbin/Vorbin.ini ]] || fail "vorbin did not keep its settings in ~/.config/Vorbin/Vorbin.ini"
if find "$prefix" -name 'Vorbin.*' | grep -q .; then fail "vorbin wrote into the prefix"; fi
echo "install_read_only: passed"
