# The Release build of ./run and of the packages (sourced): one configuration, so that the
# packages reuse what ./run built and the other way round. Debian's hardening flags (PIE,
# full RELRO, stack protector, fortified functions) as dpkg-buildflags gives them, without
# debugging information.
source "$(dirname "${BASH_SOURCE[0]}")/ccache.sh"

configure_release() {
  local src="$1" build="$2" cxxflags cppflags ldflags
  export DEB_BUILD_MAINT_OPTIONS="hardening=+all reproducible=-fixfilepath,-fixdebugpath"
  cxxflags="$(dpkg-buildflags --get CXXFLAGS | sed -e 's/\(^\| \)-g\( \|$\)/ /g')"
  cppflags="$(dpkg-buildflags --get CPPFLAGS)"
  ldflags="$(dpkg-buildflags --get LDFLAGS)"
  cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSONGDISK_BENCH=ON \
    "-DCMAKE_CXX_FLAGS=$cxxflags $cppflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON $(songdisk_ccache_args) >/dev/null
}
