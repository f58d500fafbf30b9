#!/bin/sh
# Builds the Debian packages from the build folder and checks what apt would get:
# the program's package with its files and the libraries and plugins it needs, and
# the server's package once the build has a server to install.
#   check-package.sh BUILD_DIR
set -eu
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; exit 1; }

deb=$(ls "$work"/ledgerwick_*.deb)
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = ledgerwick ] || { echo "wrong package name" >&2; exit 1; }
depends=$(field Depends)
for needed in libqt6widgets6 libqt6sql6-sqlite libqt6svg6 libsqlite3-0 libc6; do
    echo "$depends" | grep -q "$needed" || { echo "Depends lacks $needed: $depends" >&2; exit 1; }
done
contents=$(dpkg-deb -c "$deb")
for file in ./usr/bin/ledgerwick ./usr/share/ledgerwick/data.dat \
    ./usr/share/applications/org.ledgerwick.Ledgerwick.desktop \
    ./usr/share/metainfo/org.ledgerwick.Ledgerwick.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/org.ledgerwick.Ledgerwick.svg; do
    echo "$contents" | grep -q " $file\$" || { echo "the package lacks $file" >&2; exit 1; }
done

if grep -q 'CPACK_COMPONENTS_ALL "[^"]*syncd' "$build/CPackConfig.cmake"; then
    server=$(ls "$work"/ledgerwick-syncd_*.deb) || { echo "no server package" >&2; exit 1; }
    [ "$(dpkg-deb -f "$server" Package)" = ledgerwick-syncd ] ||
        { echo "wrong server package name" >&2; exit 1; }
fi
