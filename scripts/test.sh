#!/usr/bin/env bash
# Sets everything up, builds, and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh
cd "${QUIBELAR_BUILD_DIR:-build}"
ctest --output-on-failure --parallel "${QUIBELAR_JOBS:-2}" "$@"
