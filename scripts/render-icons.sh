#!/usr/bin/env bash
# Renders the SVG pictures of ui/resources/ into the PNGs the windows and the
# installed icon use; run after changing an SVG and commit the PNGs. Needs
# rsvg-convert (Debian package librsvg2-bin: VORBIN_ICON_DEPS=1 bash
# scripts/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/../ui/resources"
for size in 16 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" vorbin.svg -o "icons/vorbin-$size.png"
done
# The about dialog's 70-pixel logo, and twice that for high-density screens.
rsvg-convert -w 70 -h 70 vorbin.svg -o logo-70.png
rsvg-convert -w 140 -h 140 vorbin.svg -o logo-70@2x.png
# Button pictures at 16 pixels, and 32 for high-density screens.
for name in paste copy save; do
  rsvg-convert -w 16 -h 16 "$name.svg" -o "$name.png"
  rsvg-convert -w 32 -h 32 "$name.svg" -o "$name@2x.png"
done
