#!/usr/bin/env bash
# Starts the real program in a virtual X server, finds its window, photographs it,
# checks the picture is not blank and closes the window through its File menu.
# Usage: smoke_xvfb.sh PRAVIX_BINARY [SCREENSHOT.png]
set -euo pipefail

bin=$1
shot=${2:-}
for tool in xvfb-run xdotool /usr/bin/import /usr/bin/identify; do
  command -v "$tool" >/dev/null || { echo "smoke: $tool missing, skipped"; exit 77; }
done

# Usage and version need no display.
"$bin" --version | grep -q '^Pravix ' || { echo "smoke: --version printed no version"; exit 1; }
"$bin" --help | grep -q '^Usage: ' || { echo "smoke: --help printed no usage"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ -n "$shot" ] || shot=$work/shot.png
# A settings folder of its own: no splash or hint in front of the window.
mkdir -p "$work/config/VexaDizeve"
printf '[General]\nSplashScreen=0\nHint=0\n' >"$work/config/VexaDizeve/Pravix.conf"

# The real X server, even where the shell asks Qt for its offscreen platform.
unset QT_QPA_PLATFORM
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work BIN=$bin SHOT=$shot
exec xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  set -u
  "$BIN" & pid=$!
  win=
  for _ in $(seq 1 100); do
    win=$(xdotool search --name "^VEV Evavazu Durudizid - untitled.bas$" 2>/dev/null | head -1) || true
    [ -n "$win" ] && break
    kill -0 $pid 2>/dev/null || { echo "smoke: the program ended before showing its window"; exit 1; }
    sleep 0.1
  done
  [ -n "$win" ] || { echo "smoke: no window found"; kill $pid; exit 1; }
  sleep 1  # let the first paint finish
  /usr/bin/import -window "$win" "$SHOT"
  colours=$(/usr/bin/identify -format "%k" "$SHOT")
  size=$(/usr/bin/identify -format "%wx%h" "$SHOT")
  echo "smoke: window $win, $size, $colours colours"

  # Close it as a user would: File, then its last entry, Exit.
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  xdotool key --window "$win" alt+f
  sleep 0.3
  xdotool key Up Return
  for _ in $(seq 1 50); do
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 $pid 2>/dev/null; then
    echo "smoke: the window did not close from File > Exit"
    kill $pid
    exit 1
  fi
  wait $pid || { echo "smoke: the program exited with an error"; exit 1; }
  [ "$colours" -gt 16 ] || { echo "smoke: the window looks blank"; exit 1; }
'
