# The compiler cache of ./run and ./test (sourced). The cache lives outside the clone (ccache's
# own directory, ~/.cache/ccache unless configured otherwise), so that another clone on the same
# machine builds from it. A base directory and no hashing of the working directory let two
# clones at different paths share entries; a machine that configures those itself keeps its
# settings. Sourcing sets the environment of the build; songdisk_ccache_args gives CMake's
# launcher option.
songdisk_ccache_env() {
  command -v ccache >/dev/null 2>&1 || return 0
  local clone
  clone="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  if [ -z "${CCACHE_BASEDIR:-}" ] && [ -z "$(ccache -k base_dir 2>/dev/null)" ]; then
    export CCACHE_BASEDIR="$(dirname "$clone")"
  fi
  if [ -z "${CCACHE_NOHASHDIR:-}" ] && [ "$(ccache -k hash_dir 2>/dev/null)" = "true" ]; then
    export CCACHE_NOHASHDIR=1
  fi
}
songdisk_ccache_args() {
  command -v ccache >/dev/null 2>&1 || return 0
  echo "-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
}
songdisk_ccache_env
