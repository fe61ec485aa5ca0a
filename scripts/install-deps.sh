#!/usr/bin/env bash
# Installs the Debian 12 packages Vorbin needs to build, test, package and
# benchmark.
# Quick when everything is present: apt-get runs only for missing packages.
set -euo pipefail

packages=(
  build-essential cmake ninja-build g++ pkg-config ccache
  qt6-base-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libssl-dev zlib1g-dev libxxhash-dev libb2-dev
  xxhash
  clang libclang-rt-dev
  tzdata locales
  fonts-liberation2 adwaita-icon-theme
  desktop-file-utils appstream
  shared-mime-info xdg-utils libglib2.0-bin
  dpkg-dev lintian file man-db bash-completion
  python3
)
# The SVG renderer for scripts/render-icons.sh; the PNGs are committed.
if [[ "${VORBIN_ICON_DEPS:-0}" == 1 ]]; then
  packages+=(librsvg2-bin)
fi
# Peers for the speed comparison; not needed to build or test.
if [[ "${VORBIN_BENCH_PEERS:-0}" == 1 ]]; then
  packages+=(libisal-dev rhash openssl coreutils)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "install-deps: missing packages ${missing[*]}; run as root" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
