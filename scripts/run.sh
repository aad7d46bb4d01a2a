#!/usr/bin/env bash
# Sets everything up, builds, and starts the client.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh
exec "${QUIBELAR_BUILD_DIR:-build}/bin/Quibelar" "$@"
