#!/usr/bin/env bash
# Makes the Debian package with CPack, unpacks it into a clean folder, checks
# its contents, dependencies, AppStream data and desktop entry, then starts the
# unpacked program under Xvfb at 100 % and 150 % and closes it as a window
# manager would. With QUIBELAR_SCREENSHOTS set, saves the window in Arabic and English.
#   package_check.sh SOURCE_DIR BUILD_DIR WORK_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
work=$3
rm -rf "$work"
mkdir -p "$work"

fail() { echo "FAILED: $*"; exit 1; }

cpack --config "$build_dir/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/out/*.deb)
echo "package: $(basename "$deb")"

root="$work/root"
dpkg-deb -x "$deb" "$root"
for file in usr/bin/Quibelar usr/bin/quibelar-sandbox usr/bin/quibelar-store \
            usr/lib/quibelar/libapp.so usr/lib/quibelar/libapp_core.so \
            usr/share/applications/io.quibelar.Quibelar.desktop \
            usr/share/metainfo/io.quibelar.Quibelar.metainfo.xml \
            usr/share/icons/hicolor/16x16/apps/io.quibelar.Quibelar.png \
            usr/share/icons/hicolor/256x256/apps/io.quibelar.Quibelar.png \
            usr/share/fonts/truetype/quibelar/IBMPlexSansArabic_400Regular.ttf \
            usr/share/fonts/truetype/quibelar/OFL-IBMPlexSansArabic.txt \
            usr/share/fonts/truetype/quibelar/Alexandria_400Regular.ttf \
            usr/share/fonts/truetype/quibelar/OFL-Alexandria.txt \
            usr/share/doc/quibelar/copyright; do
  [[ -e $root/$file ]] || fail "the package lacks /$file"
done

# Dependencies come from the binaries themselves; the plug-ins Qt loads at run time are named.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in libqt6widgets6 libqt6network6 libqt6httpserver6 libqt6sql6 libqt6keychain1 libc6 \
               qt6-qpa-plugins libqt6sql6-sqlite; do
  grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package"
done

appstreamcli validate --no-net "$root/usr/share/metainfo/io.quibelar.Quibelar.metainfo.xml"
desktop-file-validate "$root/usr/share/applications/io.quibelar.Quibelar.desktop"

# The unpacked program finds its own libraries, not the build tree's.
libapp=$(ldd "$root/usr/bin/Quibelar" | awk '$1 == "libapp.so" {print $3}')
[[ -n $libapp && $(realpath "$libapp") == "$root/usr/lib/quibelar/libapp.so" ]] || fail "Quibelar loads libapp from '$libapp', not its own"
if ldd "$root/usr/bin/Quibelar" | grep -q "not found"; then fail "Quibelar misses a library"; fi

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 2560x1600x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
display=":$(head -1 "$work/display")"

# The program's window is titled and classed Quibelar; Qt's helper windows carry no class.
window_of() { xwininfo -display "$display" -root -tree | awk '/"Quibelar": \("Quibelar"/ {print $1; exit}'; }

# run_case NAME LANGUAGE SCALE "X,Y WxH": starts the unpacked program with a clean
# home, checks where its window opens, then closes it and expects exit code 0.
run_case() {
  local name=$1 language=$2 scale=$3 expected=$4
  local home="$work/home-$name"
  mkdir -p "$home/.config/Quibelar"
  printf '[General]\nlocale=%s\n' "$language" >"$home/.config/Quibelar/Quibelar.conf"
  env -i PATH="$PATH" DISPLAY="$display" HOME="$home" XDG_CONFIG_HOME="$home/.config" \
      XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" \
      "$root/usr/bin/Quibelar" --an-argument-it-ignores "مرحبا" >"$work/$name.log" 2>&1 &
  local program=$! window=""
  for _ in $(seq 300); do
    window=$(window_of)
    [[ -n $window ]] && xwininfo -display "$display" -id "$window" | grep -q "IsViewable" && break
    kill -0 $program 2>/dev/null || { cat "$work/$name.log"; fail "$name: the program ended before its window showed"; }
    sleep 0.1
  done
  [[ -n $window ]] || fail "$name: no window titled Quibelar"
  local info geometry
  info=$(xwininfo -display "$display" -id "$window")
  geometry="$(awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x","y" "w"x"h}' <<<"$info")"
  echo "$name: window at $geometry"
  [[ $geometry == "$expected" ]] || fail "$name: window at $geometry, expected $expected"
  if [[ -n ${QUIBELAR_SCREENSHOTS:-} ]] && command -v import >/dev/null; then
    sleep 1   # lets the first screen finish drawing its fonts and icons
    mkdir -p "$QUIBELAR_SCREENSHOTS"
    import -display "$display" -window "$window" "$QUIBELAR_SCREENSHOTS/host-window-$name.png"
  fi
  DISPLAY="$display" /usr/bin/python3 "$source_dir/tests/host/close_window.py" "$window"
  local status=0
  wait $program || status=$?
  [[ $status == 0 ]] || { cat "$work/$name.log"; fail "$name: closing the window ended the program with $status"; }
}

run_case ar-100 ar 1 "10,10 1280x720"
run_case en-150 en 1.5 "15,15 1920x1080"
if [[ -n ${QUIBELAR_SCREENSHOTS:-} ]]; then
  run_case en-100 en 1 "10,10 1280x720"
  run_case ar-150 ar 1.5 "15,15 1920x1080"
fi
echo "the package installs, validates and starts"
