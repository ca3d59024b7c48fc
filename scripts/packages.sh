# Debian 12 packages the project needs, and their installation. Sourced by ./run and ./test.

SONGDISK_PACKAGES=(
  g++ cmake ninja-build pkg-config
  libicu-dev libsimpleini-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  strace python3 dpkg-dev groff-base
  qt6-base-dev qt6-translations-l10n libmpv-dev fonts-arphic-uming xvfb xauth x11-utils libgl-dev
  libpugixml-dev libreoffice-calc-nogui
  libcurl4-openssl-dev python3-pyftpdlib poppler-utils
  ccache lintian clang-format gettext
)

ensure_packages() {
  local missing=()
  local p
  for p in "${SONGDISK_PACKAGES[@]}" "$@"; do
    if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != 'install ok installed' ]; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local line="apt-get install -y --no-install-recommends ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then
    echo "installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q >/dev/null && apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null \
      || { echo "could not install the packages; run as root: apt-get update && $line" >&2; return 1; }
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    echo "installing: ${missing[*]}"
    sudo -n env DEBIAN_FRONTEND=noninteractive apt-get update -q >/dev/null &&
      sudo -n env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null \
      || { echo "could not install the packages; run as root: apt-get update && $line" >&2; return 1; }
  else
    echo "missing packages; run as root: apt-get update && $line" >&2
    return 1
  fi
}
