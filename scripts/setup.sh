#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Quibelar needs.
# Safe to run again: it only installs what is missing and refreshes the package
# lists at most once per run.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-tools-dev qt6-tools-dev-tools
  qt6-l10n-tools qt6-translations-l10n qt6-httpserver-dev
  libqt6sql6-sqlite libqt6svg6 qt6-qpa-plugins libgl-dev
  qcoro-qt6-dev qtkeychain-qt6-dev nlohmann-json3-dev libsimdjson-dev
  fonts-material-design-icons-iconfont
  libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth fonts-dejavu-core
  openssl libssl-dev
  libquazip1-qt6-dev
  # the host's Windows layer (cross-built and run under Wine) and the Debian package
  g++-mingw-w64-x86-64-posix wine64 dpkg-dev appstream desktop-file-utils x11-utils python3-xlib
  libzint-dev libzxing-dev libqrencode-dev
  libcurl4-openssl-dev python3-aiosmtpd
  # workbooks the bank statement tests make
  python3-openpyxl
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if ((${#missing[@]} == 0)); then
  echo "setup: every package is installed"
  exit 0
fi

SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
