#!/usr/bin/env bash
# Builds the host's Windows layer, its resource file and its checks with the
# MinGW cross compiler and runs the checks under Wine, in a Wine prefix of the
# build folder's own. Exits 77 (skipped) only when the compiler or Wine is missing.
#   run_windows_layer.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source_dir=$1
work_dir=$2

compiler=$(command -v x86_64-w64-mingw32-g++-posix || true)
windres=$(command -v x86_64-w64-mingw32-windres || true)
wine=$(command -v wine64 || command -v /usr/lib/wine/wine64 || true)
if [[ -z $compiler || -z $windres ]]; then
  echo "SKIPPED: the MinGW cross compiler (g++-mingw-w64-x86-64-posix) is not installed"
  exit 77
fi

mkdir -p "$work_dir"
host_dir="$source_dir/host"
# The resource file must compile as the Windows build compiles it.
"$windres" -I "$host_dir/windows" -O coff -o "$work_dir/quibelar_rc.o" "$host_dir/windows/quibelar.rc"
"$compiler" -std=c++20 -Wall -Wextra -Werror -O1 -static -I "$host_dir" \
  "$host_dir/host_rules.cpp" "$host_dir/windows/win_host.cpp" "$source_dir/tests/host/win_host_check.cpp" \
  "$work_dir/quibelar_rc.o" \
  -ldwmapi -lshcore -lole32 -lshell32 -ladvapi32 -luser32 \
  -o "$work_dir/win_host_check.exe"
echo "built $work_dir/win_host_check.exe"

if [[ -z $wine ]]; then
  echo "SKIPPED: Wine (wine64) is not installed; the layer was built but not run"
  exit 77
fi
export WINEPREFIX="$work_dir/wine-prefix"
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG=-all
export WINEARCH=win64
unset DISPLAY WAYLAND_DISPLAY
if [[ ! -f $WINEPREFIX/system.reg ]]; then
  "$wine" wineboot --init >/dev/null 2>&1 || true
fi
"$wine" "$work_dir/win_host_check.exe" --ignored "مرحبا"
