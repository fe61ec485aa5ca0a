#!/usr/bin/env bash
# Takes screenshots of Vorbin's main window under a virtual X server, as a
# user would see it: at start-up, while a file is hashed, finished (with
# SHA-512), and finished beside a checksum list that names the file (its
# verdict under the digest); then of the settings, string hash and about
# dialogs, a file that was gone at its turn, the compare box, the check
# window and the check window after making a list.
#   bash scripts/screenshot.sh [OUTPUT_FOLDER]   (default docs/screenshots)
# Installs Xvfb and ImageMagick when they are missing (as root).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs/screenshots}")
mkdir -p "$out"

bash scripts/install-deps.sh
extra=()
for p in xvfb xauth imagemagick x11-utils; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' || extra+=("$p")
done
if ((${#extra[@]})); then
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${extra[@]}"
fi
# The build run.sh makes, or the one the tests made.
[[ -f build/release/build.ninja ]] ||
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORBIN_TESTS=OFF -DVORBIN_BENCH=OFF >/dev/null
cmake --build build/release --target vorbin

# The program keeps its settings beside itself: run a copy in a scratch folder.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp build/release/bin/vorbin "$work/"
head -c 50000000 /dev/urandom > "$work/backup-2026-12.tar.gz"
truncate -s 64G "$work/disk-image.iso"
mkdir "$work/release"
head -c 3000000 /dev/urandom > "$work/release/vorbin-2.1-linux-x86_64.tar.gz"
(cd "$work/release" && sha256sum vorbin-2.1-linux-x86_64.tar.gz > SHA256SUMS)

cat > "$work/shoot.sh" <<SHOT
#!/usr/bin/env bash
set -u
cd "$work"
title='Vorbin  [by mirelo]'
shoot() {  # picture, seconds to wait, program arguments...
  local name=\$1 wait=\$2; shift 2
  ./vorbin "\$@" & local pid=\$!
  local id=
  for _ in \$(seq 100); do
    id=\$(xwininfo -name "\$title" 2>/dev/null | awk '/Window id:/ {print \$4}')
    [[ -n \$id ]] && break
    sleep 0.1
  done
  sleep "\$wait"
  # A window busy hashing may miss one grab: try once more.
  [[ -n \$id ]] && { timeout 20 import -window "\$id" "$out/\$name.png" ||
    { sleep 0.5; timeout 20 import -window "\$id" "$out/\$name.png"; }; }
  [[ -f "$out/\$name.png" ]] || echo "screenshot.sh: could not take \$name" >&2
  kill -TERM "\$pid"; wait "\$pid"
}
shoot main-startup 1
# The longest digest: SHA-512, in four rows.
printf '[Formats]\r\nCodeType=SHA512\r\n' > Vorbin.ini
shoot main-running 1.5 disk-image.iso
shoot main-finished 3 backup-2026-12.tar.gz
# A newer type: the longest name in the type list, with a 128-digit digest.
printf '[Formats]\r\nCodeType=SHA3-512\r\n' > Vorbin.ini
shoot main-sha3-512 3 backup-2026-12.tar.gz
# A verdict under the digest: the list beside the file names it.
printf '[Formats]\r\nCodeType=SHA256\r\n' > Vorbin.ini
shoot main-verdict 2 release/vorbin-2.1-linux-x86_64.tar.gz
SHOT
xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/shoot.sh"
# The settings, string hash and about dialogs, the main window showing a file
# that was gone at its turn, the compare box, the check window (OK, FAILED
# and missing files) and a list just made, each grabbed from its own
# window contents by a small program that shows them with sample contents.
cmake --build build/release --target vorbin_dialog_screenshots
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" build/release/ui/vorbin_dialog_screenshots "$out"
ls -l "$out"/*.png
