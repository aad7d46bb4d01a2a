#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in build-fuzz and runs each for a bounded time
# from the seed corpus in fuzz/corpus. A crash fails the run and leaves its
# input in build-fuzz/findings.
#   scripts/fuzz.sh                 every target, QUIBELAR_FUZZ_SECONDS each (30);
#                                   0 builds them and runs none (libFuzzer would read 0 as "no limit")
#   scripts/fuzz.sh fuzz_store_lines -runs=1000000   one target, libFuzzer options
set -euo pipefail
cd "$(dirname "$0")/.."

dir="${QUIBELAR_FUZZ_BUILD_DIR:-build-fuzz}"
seconds="${QUIBELAR_FUZZ_SECONDS:-30}"
targets=(fuzz_store_lines fuzz_store_journal fuzz_reply_json fuzz_sandbox_json fuzz_multipart fuzz_csv_reader fuzz_xlsx_reader)

if [[ ! -f "$dir/build.ninja" ]]; then
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DQUIBELAR_FUZZ=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
fi
cmake --build "$dir" --parallel "${QUIBELAR_JOBS:-2}" --target "${targets[@]}"

rm -rf "$dir/findings"
mkdir -p "$dir/findings"
run() {
  local target="$1"; shift
  local corpus="fuzz/corpus/${target#fuzz_}"
  local work="$dir/corpus/${target#fuzz_}"
  mkdir -p "$work"
  # New inputs go to the build folder; the seeds in the repository stay as they are.
  "$dir/fuzz/$target" -artifact_prefix="$dir/findings/$target-" -print_final_stats=1 "$@" "$work" "$corpus"
}

if (($# > 0)); then
  run "$@"
elif [[ "$seconds" == 0 ]]; then
  echo "fuzz: targets built, none run"
else
  for target in "${targets[@]}"; do
    echo "fuzz: $target for ${seconds}s"
    run "$target" -max_total_time="$seconds" 2>&1 | grep -E "^(stat::number_of_executed_units|==[0-9]+==ERROR|SUMMARY)" || true
    if ls "$dir/findings/$target-"* >/dev/null 2>&1; then
      echo "fuzz: $target found a crash, see $dir/findings" >&2
      exit 1
    fi
  done
fi
