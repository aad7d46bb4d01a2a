#!/usr/bin/env bash
# Sets everything up, builds, and starts the client against a local sandbox
# service with demo data (sign in as demo@quibelar.test, password
# demo-password-1). A sandbox already listening on the default port is reused;
# one started here keeps its data in ~/.local/share/Quibelar/sandbox and stops
# when the client closes.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh

BIN="${QUIBELAR_BUILD_DIR:-build}/bin"
PORT=8765
sandbox_pid=""
if ! (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null; then
  data="${XDG_DATA_HOME:-$HOME/.local/share}/Quibelar/sandbox"
  mkdir -p "$data"
  log="$data/sandbox.log"
  "$BIN/quibelar-sandbox" --port "$PORT" --data "$data" >"$log" 2>&1 &
  sandbox_pid=$!
  trap '[[ -n "$sandbox_pid" ]] && kill "$sandbox_pid" 2>/dev/null || true' EXIT
  # The first line says it listens once the demo data is ready.
  for _ in $(seq 1 300); do
    if grep -q '^listening on' "$log" 2>/dev/null; then break; fi
    if ! kill -0 "$sandbox_pid" 2>/dev/null; then
      echo "run: the sandbox service stopped; see $log" >&2
      exit 1
    fi
    sleep 0.1
  done
  echo "run: sandbox service on http://127.0.0.1:$PORT (log: $log)"
fi

"$BIN/Quibelar" "$@"
