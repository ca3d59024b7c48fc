#!/usr/bin/env bash
# The three editions of the desktop program: each one's window title and the import and list
# tool items its rules keep (songdisk --list-menus, offscreen, no library needed).
#   editions.sh SONGDISK SONGDISK_ADVANCED SONGDISK_SERVER
set -euo pipefail
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0

check() {  # program title items-present... -- items-absent...
  local program title="$2"
  program="$(realpath "$1")"
  shift 2
  local menus
  menus="$(cd "$work" && "$program" --list-menus 2>/dev/null)" || {
    echo "$(basename "$program") --list-menus failed"; failed=1; return; }
  if [ "$(head -n1 <<<"$menus")" != "$title" ]; then
    echo "$(basename "$program"): title $(head -n1 <<<"$menus"), not $title"; failed=1
  fi
  local present=1
  for item in "$@"; do
    if [ "$item" = "--" ]; then present=0; continue; fi
    if grep -qxF "$item" <<<"$menus"; then found=1; else found=0; fi
    if [ "$found" != "$present" ]; then
      echo "$(basename "$program"): $item $([ $present = 1 ] && echo missing || echo shown)"
      failed=1
    fi
  done
}

file=$'檔案\t' tools=$'工具\t'
check "$1" "歌曲管理程式4.3(單機版)" "${file}依範圍匯出歌曲" -- "${file}匯入歌曲" \
  "${file}匯入統一卡拉OK/JETKTV" "${file}匯入其他" "${file}匯入QJ2" "${file}匯入QJ2(以字數排序)" \
  "${tools}songlist.txt 轉 song1.txt" "${tools}以目錄建立統一JETKTV檔"
check "$2" "歌曲管理程式4.3(單機進階版)" "${file}匯入歌曲" "${file}匯入統一卡拉OK/JETKTV" \
  "${file}匯入QJ2(以字數排序)" "${tools}以目錄建立統一JETKTV檔" -- "${file}匯入其他" \
  "${file}匯入QJ2" "${tools}songlist.txt 轉 song1.txt"
check "$3" "歌曲管理程式4.3(Server版)" "${file}匯入歌曲" "${file}匯入統一卡拉OK/JETKTV" \
  "${file}匯入其他" "${file}匯入QJ2" "${file}匯入QJ2(以字數排序)" \
  "${tools}songlist.txt 轉 song1.txt" "${tools}以目錄建立統一JETKTV檔"
[ "$failed" = 0 ] && echo "editions: titles and menus as each edition's rules keep them"
exit "$failed"
