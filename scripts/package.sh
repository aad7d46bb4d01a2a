#!/usr/bin/env bash
# Builds everything, then makes the Debian package in the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh
BUILD_DIR=${QUIBELAR_BUILD_DIR:-build}
(cd "$BUILD_DIR" && cpack -G DEB)
ls "$BUILD_DIR"/quibelar_*.deb
