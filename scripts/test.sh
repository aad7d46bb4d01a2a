#!/usr/bin/env bash
# Sets everything up, builds, and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh
(cd "${QUIBELAR_BUILD_DIR:-build}" && ctest --output-on-failure --parallel "${QUIBELAR_JOBS:-2}" "$@")
# Each fuzz target for a bounded time (QUIBELAR_FUZZ_SECONDS, 30 by default),
# so that a parser that crashes again is caught; QUIBELAR_FUZZ_SECONDS=0 skips.
if [[ "${QUIBELAR_FUZZ_SECONDS:-30}" != 0 ]]; then
  bash scripts/fuzz.sh
fi
