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
# Debian's hardening flags, as its own package builds use them (stack
# protector, fortified libc calls, read-only relocations bound at start-up);
# the Release build type chooses the optimisation, and the package carries no
# debug information.
flags() {
  local flag kept=()
  for flag in $(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"); do
    [[ $flag == -g || $flag == -O2 ]] || kept+=("$flag")
  done
  echo "${kept[*]}"
}
cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$(flags CXXFLAGS) $(flags CPPFLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" \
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
