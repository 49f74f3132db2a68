#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs, with apt-get, whatever the build, the tests and the tools need and this
# machine lacks. Needs root (or sudo) only when something is missing. `deps.sh web` adds
# what the page needs: Emscripten, the browser its tests drive, and npm when there is none.
set -euo pipefail

packages=(
  cmake g++ make ninja-build pkgconf
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libsimdjson-dev
  fonts-wine fonts-dejavu-core
  xvfb xauth x11-xserver-utils weston qt6-wayland libxcb1-dev
  clang libclang-rt-14-dev clang-format
  desktop-file-utils appstream dpkg-dev file lintian
  locales hyperfine time
  groff-base
  poppler-utils
  libcli11-dev
  pybind11-dev python3-dev python3-numpy python3-pytest python3-pandas python3-matplotlib
  python3-dask python3-distributed python3-nbconvert python3-ipykernel
  python3-setuptools python3-wheel python3-venv
)
if [ "${1:-}" = web ]; then
  packages+=(emscripten chromium)
  command -v npm >/dev/null || packages+=(npm)
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# A comma-decimal locale, so the tests can show that the process locale changes nothing.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  $SUDO localedef -i de_DE -c -f UTF-8 de_DE.UTF-8
fi
