#!/usr/bin/env bash
# Checks the two .deb files in a directory: lintian (any E: line fails, and any W: line that no
# override of the package explains), their dependencies (no sanitizer runtime, no Qt or mpv for
# the command line), then unpacks them into a scratch root and runs them from there: the
# version, a new library and its start-up, the manual pages and the bash completion.
set -euo pipefail
dir="$(cd "$1" && pwd)"
cli_deb="$(ls "$dir"/songdisk-cli_*.deb)"
gui_deb="$(ls "$dir"/songdisk_*.deb)"
for deb in "$cli_deb" "$gui_deb"; do
  echo "package: $(basename "$deb")"
  dpkg-deb --field "$deb" Depends | sed 's/^/  depends: /'
done
if dpkg-deb --field "$cli_deb" Depends | grep -Eq 'libQt|libmpv|libasan|libubsan'; then
  echo "songdisk-cli depends on Qt, mpv or a sanitizer runtime" >&2
  exit 1
fi
if dpkg-deb --field "$gui_deb" Depends | grep -Eq 'libasan|libubsan'; then
  echo "songdisk depends on a sanitizer runtime" >&2
  exit 1
fi
if command -v lintian >/dev/null 2>&1; then
  report="$(lintian --display-info "$cli_deb" "$gui_deb" 2>&1 || true)"
  [ -z "$report" ] || echo "$report" | sed 's/^/  lintian: /'
  if echo "$report" | grep -Eq '^(E|W): '; then
    echo "lintian: errors or warnings without an override (packaging/*.lintian-overrides)" >&2
    exit 1
  fi
  echo "lintian: no errors, no warnings"
else
  echo "lintian is missing (scripts/packages.sh installs it)" >&2
  exit 1
fi
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg -x "$cli_deb" "$root"
dpkg -x "$gui_deb" "$root"
for f in usr/bin/songdisk usr/bin/songdisk-advanced usr/bin/songdisk-server usr/bin/songdisk-cli \
         usr/share/songdisk/singer.bin usr/share/songdisk/歌簿格式.xls usr/share/songdisk/歌手歌簿格式.xls \
         usr/share/applications/songdisk.desktop usr/share/icons/hicolor/scalable/apps/songdisk.svg \
         usr/share/man/man1/songdisk.1.gz usr/share/man/man1/songdisk-cli.1.gz \
         usr/share/doc/songdisk/copyright usr/share/doc/songdisk-cli/copyright \
         usr/share/bash-completion/completions/songdisk-cli \
         usr/share/locale/zh_TW/LC_MESSAGES/songdisk.mo usr/share/man/zh_TW/man1/songdisk.1.gz \
         usr/share/man/zh_TW/man1/songdisk-cli.1.gz usr/share/man/zh_TW/man1/songdisk-server.1.gz; do
  [ -e "$root/$f" ] || { echo "missing from the packages: /$f" >&2; exit 1; }
done
cli="$root/usr/bin/songdisk-cli"
env -u SONGDISK_DATA_DIR "$cli" --version
lib="$root/library"
env -u SONGDISK_DATA_DIR "$cli" --library "$lib" init
env -u SONGDISK_DATA_DIR "$cli" --library "$lib" open
# The help in Chinese under a Chinese locale, from the catalogue in the package.
# (Read whole first: grep -q stops at its match, and under pipefail the writer's broken pipe
# would fail the check.)
zh_help="$(env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=zh_TW.UTF-8 "$cli" help)"
grep -q '^用法: songdisk-cli ' <<<"$zh_help" ||
  { echo "songdisk-cli help is not in Chinese under LANG=zh_TW.UTF-8" >&2; exit 1; }
for page in man1/songdisk man1/songdisk-cli zh_TW/man1/songdisk zh_TW/man1/songdisk-cli; do
  warnings="$(zcat "$root/usr/share/man/$page.1.gz" | groff -k -man -Tutf8 -ww -z 2>&1 || true)"
  [ -z "$warnings" ] || { echo "manual page $page: $warnings" >&2; exit 1; }
done
bash -n "$root/usr/share/bash-completion/completions/songdisk-cli"
echo "packages checked"
