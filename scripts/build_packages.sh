#!/usr/bin/env bash
# Makes the two Debian packages (songdisk-cli, songdisk) from the Release build in
# build-release, building only what they hold, and checks them (scripts/check_package.sh).
# Used by ./test.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
build="$src/build-release"
source "$src/scripts/release_build.sh"
configure_release "$src" "$build"
cmake --build "$build" -j2 --target songdisk-cli songdisk songdisk-advanced songdisk-server cli_docs
out="$build/package"
rm -rf "$out"
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
"$src/scripts/check_package.sh" "$out"
