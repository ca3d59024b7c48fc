#!/usr/bin/env bash
# Makes the .deb from a build directory, unpacks it into a scratch root and runs it from there:
# the version, a new library and its start-up, the manual pages and the bash completion.
set -euo pipefail
build="$(cd "$1" && pwd)"
out="$build/package"
rm -rf "$out"
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb="$(ls "$out"/*.deb)"
echo "package: $(basename "$deb")"
dpkg-deb --field "$deb" Depends | sed 's/^/depends: /'
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
for f in usr/bin/songdisk usr/bin/songdisk-cli usr/share/songdisk/singer.bin \
         usr/share/songdisk/歌簿格式.xls usr/share/songdisk/歌手歌簿格式.xls \
         usr/share/applications/songdisk.desktop usr/share/icons/hicolor/scalable/apps/songdisk.svg \
         usr/share/man/man1/songdisk.1.gz usr/share/man/man1/songdisk-cli.1.gz \
         usr/share/bash-completion/completions/songdisk-cli; do
  [ -e "$root/$f" ] || { echo "missing from the package: /$f" >&2; exit 1; }
done
cli="$root/usr/bin/songdisk-cli"
env -u SONGDISK_DATA_DIR "$cli" --version
lib="$root/library"
env -u SONGDISK_DATA_DIR "$cli" --library "$lib" init
env -u SONGDISK_DATA_DIR "$cli" --library "$lib" open
for page in songdisk songdisk-cli; do
  warnings="$(zcat "$root/usr/share/man/man1/$page.1.gz" | groff -k -man -Tutf8 -ww -z 2>&1 || true)"
  [ -z "$warnings" ] || { echo "manual page $page: $warnings" >&2; exit 1; }
done
bash -n "$root/usr/share/bash-completion/completions/songdisk-cli"
echo "package checked"
