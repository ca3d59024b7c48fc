#!/usr/bin/env bash
# The real program in a real X server (Xvfb): it opens the demo library and saves a
# screenshot of its window, which must be a non-empty PNG.
#   smoke.sh SONGDISK SONGDISK_CLI DEMO_DIR [SCREENSHOT]
set -euo pipefail
program="$1" cli="$2" demo="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
shot="${4:-$work/main-window.png}"
library="$work/library"
"$cli" --library "$library" init >/dev/null
"$cli" --library "$library" --yes --format 5 add-batch "$demo/folders" >/dev/null
"$cli" --library "$library" --yes --format 1 add-batch "$demo/files/月亮代表我的心_鄧麗君_女_國語.mpg" >/dev/null
"$cli" --library "$library" --yes --format 0 add-batch "$demo/files/美空雲雀-悲しい酒.mpg" >/dev/null
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
timeout 90 xvfb-run -a -s "-screen 0 1280x900x24" "$program" --screenshot "$shot" "$library"
[ -s "$shot" ] || { echo "no screenshot written" >&2; exit 1; }
[ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] \
  || { echo "the screenshot is not a PNG" >&2; exit 1; }
echo "screenshot: $shot ($(stat -c %s "$shot") bytes)"
