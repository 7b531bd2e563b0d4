#!/usr/bin/env bash
# Makes the Debian package from this build, as `make package` does, but into a folder of the tests'
# own, so that the package a user made with `make package` stays as it is.
#
#   build_deb.sh CPACK CPACK_CONFIG FOLDER PACKAGE.deb
set -euo pipefail
source "$(dirname "$0")/../common/checks.sh"

cpack=${1:?usage: build_deb.sh CPACK CPACK_CONFIG FOLDER PACKAGE.deb}
config=${2:?}
folder=${3:?}
deb=${4:?}

rm -rf "$folder"
mkdir -p "$folder"
"$cpack" -G DEB -B "$folder" --config "$config"
[ -f "$deb" ] || fail "CPack made no $deb; it made: $(cd "$folder" && ls)"
echo "made $deb"
