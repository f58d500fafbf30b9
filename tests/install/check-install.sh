#!/bin/sh
# Installs the build into a temporary prefix and checks what a desktop and a user
# get from it: a valid menu entry and AppStream data, the icons, and a program
# that runs from wherever the prefix lies.
#   check-install.sh BUILD_DIR
set -eu
build=$1
id=org.ledgerwick.Ledgerwick
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/usr" >/dev/null
# Moved after installing: the program must find its files relative to itself.
mv "$work/usr" "$work/moved"
prefix=$work/moved
share=$prefix/share

desktop-file-validate "$share/applications/$id.desktop"
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml"

entry() { sed -n "s/^$1=//p" "$share/applications/$id.desktop"; }
[ "$(entry Exec)" = ledgerwick ] && [ -x "$prefix/bin/ledgerwick" ] ||
    { echo "the entry does not start the installed program" >&2; exit 1; }
[ "$(entry Icon)" = "$id" ] && [ "$(entry StartupWMClass)" = Ledgerwick ] ||
    { echo "the entry's icon or window class is not the program's" >&2; exit 1; }
[ -s "$share/icons/hicolor/scalable/apps/$id.svg" ] ||
    { echo "no scalable icon" >&2; exit 1; }
for size in 48 256; do
    file "$share/icons/hicolor/${size}x$size/apps/$id.png" |
        grep -q "PNG image data, $size x $size" ||
        { echo "no $size pixel icon" >&2; exit 1; }
done

# The share folder holds what a first start copies into a new data folder.
for file in data.dat config.ini Language/English.xml Language/English.lan Language/Chinese.lan; do
    [ -s "$share/ledgerwick/$file" ] || { echo "share/ledgerwick/$file missing" >&2; exit 1; }
done

version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/ledgerwick" --version)
[ "$version" = "Ledgerwick 2.2" ] || { echo "unexpected version: $version" >&2; exit 1; }

# A fresh data folder, filled from the installation as a first start fills it.
mkdir "$work/data"
cp -R "$share/ledgerwick/." "$work/data/"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LC_ALL=C.UTF-8 \
    "$prefix/bin/ledgerwick" --data-dir "$work/data" --check
