#!/usr/bin/env bash
# The Debian package as scripts/package.sh makes it: lintian finds no error
# and no warning beyond those the README names; the control fields; exactly
# the expected files, all under /usr, the programs stripped and without
# RPATH; and, unpacked with dpkg-deb -x into a temporary folder, vorbinsum
# hashes as sha256sum does and an offscreen vorbin starts and ends cleanly,
# keeping its settings in the home folder, as an installed copy does.
#   package_check.sh SOURCE_FOLDER APP_ID
set -euo pipefail
source_folder=$1
app_id=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
fail() {
  echo "package_check: $*" >&2
  exit 1
}

deb=$(bash "$source_folder/scripts/package.sh" -DVORBIN_APP_ID="$app_id" | tail -n 1)
[[ -f $deb && $(basename "$deb") =~ ^vorbin_[0-9.]+-[0-9]+_amd64\.deb$ ]] || fail "no package made: '$deb'"

# lintian: no error, and each warning one the README names (with why it stays).
lintian_out=$(lintian "$deb" 2>&1 | grep -v 'running with root privileges' || true)
echo "$lintian_out"
if grep -q '^E: ' <<<"$lintian_out"; then fail "lintian reports errors"; fi
allowed_warnings=(initial-upload-closes-no-bugs)
while read -r severity _ tag _; do
  [[ $severity == W: ]] || continue
  [[ " ${allowed_warnings[*]} " == *" $tag "* ]] || fail "lintian warning $tag is not one the README explains"
  grep -qF -- "$tag" "$source_folder/README.md" || fail "the README does not name lintian's $tag"
done <<<"$lintian_out"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == vorbin && $(field Architecture) == amd64 ]] || fail "package name or architecture wrong"
[[ $(field Section) == utils && $(field Priority) == optional ]] || fail "section or priority wrong"
[[ $(field Maintainer) =~ ^.+\ \<.+@.+\>$ ]] || fail "no maintainer line: $(field Maintainer)"
[[ $(field Depends) == *libqt6widgets6* && $(field Depends) == *libc6* ]] ||
  fail "dependencies not found by dpkg-shlibdeps: $(field Depends)"
[[ $(field Suggests) == python3-nautilus ]] || fail "the package does not suggest python3-nautilus: $(field Suggests)"
[[ $(field Description) == *"Vorbin is a desktop file-hashing utility."* ]] ||
  fail "the long description is not the README's first paragraph"

# The files, exactly.
expected=(
  usr/bin/vorbin usr/bin/vorbinsum
  "usr/share/applications/$app_id.desktop" "usr/share/applications/$app_id.Check.desktop"
  "usr/share/metainfo/$app_id.metainfo.xml" usr/share/mime/packages/vorbin-checksums.xml
  "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
  usr/share/man/man1/vorbin.1.gz usr/share/man/man1/vorbinsum.1.gz
  usr/share/bash-completion/completions/vorbinsum
  usr/share/doc/vorbin/copyright usr/share/doc/vorbin/changelog.Debian.gz usr/share/doc/vorbin/README.md
  usr/share/vorbin/installed
  usr/share/kio/servicemenus/vorbin-files.desktop usr/share/kio/servicemenus/vorbin-lists.desktop
  usr/share/kio/servicemenus/vorbin-folder.desktop usr/share/kio/servicemenus/vorbin-two-folders.desktop
  usr/share/nemo/actions/vorbin-hash.nemo_action usr/share/nemo/actions/vorbin-check.nemo_action
  usr/share/nemo/actions/vorbin-make-list.nemo_action usr/share/nemo/actions/vorbin-compare.nemo_action
  usr/share/Thunar/sendto/vorbin-hash.desktop usr/share/Thunar/sendto/vorbin-check.desktop
  usr/share/Thunar/sendto/vorbin-make-list.desktop usr/share/nautilus-python/extensions/vorbin.py
)
for size in 16 32 48 64 128 256; do expected+=("usr/share/icons/hicolor/${size}x$size/apps/$app_id.png"); done
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort >"$work/files"
printf '%s\n' "${expected[@]}" | sort >"$work/expected"
diff -u "$work/expected" "$work/files" >&2 || fail "the package's files differ from the expected ones"
if dpkg-deb -c "$deb" | awk '{print $6}' | grep -vE '^\./(usr/.*)?$'; then fail "files outside /usr"; fi

root=$work/root
dpkg-deb -x "$deb" "$root"
for program in vorbin vorbinsum; do
  file "$root/usr/bin/$program" | grep -q ', stripped' || fail "$program is not stripped"
  if readelf -d "$root/usr/bin/$program" | grep -qE 'RPATH|RUNPATH'; then fail "$program has an RPATH"; fi
done
zcat "$root/usr/share/doc/vorbin/changelog.Debian.gz" | head -n 1 | grep -qF "vorbin ($(field Version))" ||
  fail "the changelog's top entry is not this version"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$root/usr/share/doc/vorbin/copyright" || fail "the copyright file is not machine-readable"

# The unpacked programs, as an ordinary user when root runs the test.
as_user=()
user_ids=
if [[ $(id -u) -eq 0 ]]; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  user_ids=65534:65534
fi
home=$work/home
mkdir -p "$home/run"
chmod 700 "$home/run"
printf 'packaged' >"$home/data.txt"
[[ -z $user_ids ]] || chown -R "$user_ids" "$home"
expected_line=$(cd "$home" && sha256sum data.txt)
got=$(cd "$home" && "${as_user[@]}" env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 \
  "$root/usr/bin/vorbinsum" -a sha256 data.txt) || fail "the unpacked vorbinsum failed"
[[ $got == "$expected_line" ]] || fail "vorbinsum printed '$got', sha256sum '$expected_line'"
"$root/usr/bin/vorbinsum" --version | head -n 1 | grep -qE '^vorbinsum \(Vorbin\) [0-9.]+$' ||
  fail "vorbinsum --version is wrong"

source "$source_folder/tests/install/run_window.sh"
run_window "$home" "$root/usr/bin/vorbin" "${as_user[@]}"
[[ -f $home/.config/Vorbin/Vorbin.ini ]] || fail "the unpacked vorbin kept no settings in ~/.config/Vorbin"
if find "$root" -name 'Vorbin.*' | grep -q .; then fail "vorbin wrote into the unpacked tree"; fi
echo "package_check: $(basename "$deb") passed"
