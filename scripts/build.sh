#!/usr/bin/env bash
# Configures (once) and builds everything into build/; programs land in build/bin.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${QUIBELAR_BUILD_DIR:-build}
if [[ ! -f "$BUILD_DIR/build.ninja" ]]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
# Two jobs keep a two-core machine responsive; set QUIBELAR_JOBS for more.
cmake --build "$BUILD_DIR" --parallel "${QUIBELAR_JOBS:-2}"
