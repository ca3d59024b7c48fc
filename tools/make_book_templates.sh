#!/bin/sh
# Makes the song book templates data/歌簿格式.xls and data/歌手歌簿格式.xls from their editable
# sources, the flat OpenDocument spreadsheets in tools/book_templates (edit those, in LibreOffice
# Calc or as text, then run this). Needs soffice (Debian: libreoffice-calc-nogui).
set -eu
here="$(cd "$(dirname "$0")/.." && pwd)"
soffice="${SONGDISK_SOFFICE:-soffice}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$soffice" -env:UserInstallation="file://$work/profile" --headless --norestore --nolockcheck \
  --convert-to "xls:MS Excel 97" --outdir "$work/out" \
  "$here/tools/book_templates/歌簿格式.fods" "$here/tools/book_templates/歌手歌簿格式.fods" >/dev/null
for name in 歌簿格式 歌手歌簿格式; do
  [ -s "$work/out/$name.xls" ] || { echo "no $name.xls made" >&2; exit 1; }
  cp "$work/out/$name.xls" "$here/data/.$name.xls.tmp"
  mv "$here/data/.$name.xls.tmp" "$here/data/$name.xls"
  echo "made data/$name.xls"
done
