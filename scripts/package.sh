#!/usr/bin/env bash
# Builds the Debian package of Vorbin: a Release build of the two programs in
# build/package-tree (without tests or benchmarks), then CPack's DEB
# generator, which writes build/package/vorbin_VERSION_amd64.deb and prints
# its path. Give the project's web address and support e-mail as in any build
# (the address becomes the package's Homepage), e.g.
#   bash scripts/package.sh -DVORBIN_WEB=https://... -DVORBIN_EMAIL=...
set -euo pipefail
cd "$(dirname "$0")/.."
tree=build/package-tree
out=build/package

# The compiler cache is shared with the other builds of this folder.
export CCACHE_BASEDIR=$PWD
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
# Release with Debian's hardening flags (release-flags.sh).
source scripts/release-flags.sh
cmake -S . -B "$tree" -G Ninja "${release_cmake_options[@]}" -DCMAKE_INSTALL_PREFIX=/usr \
  -DVORBIN_TESTS=OFF -DVORBIN_BENCH=OFF "${launcher[@]}" "$@" >/dev/null
cmake --build "$tree" -j "$(nproc)"

rm -rf "$tree/cpack"
(cd "$tree" && cpack -G DEB >/dev/null)
mkdir -p "$out"
debs=("$tree"/cpack/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "package: cpack made no single .deb" >&2; exit 1; }
rm -f "$out"/vorbin_*.deb
cp "${debs[0]}" "$out/"
realpath "$out/$(basename "${debs[0]}")"
