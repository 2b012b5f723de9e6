#!/bin/sh
# check_install.sh BUILD ROOT ID: installs BUILD under ROOT with the
# package's prefix, /usr, and checks the tree as a desktop reads it: the
# entry and the metainfo pass Debian's validators and agree with each other,
# the entry's program and icons are there, and nothing lands outside /usr.
set -eu
build=$1 root=$2 id=$3
# `cmake --install` and cpack rewrite the build's install_manifest.txt, the
# list a user's own install removes files by: put the user's back afterwards.
manifest=$build/install_manifest.txt
kept=$(mktemp)
if [ -f "$manifest" ]; then cp -p "$manifest" "$kept"; had=1; else had=0; fi
restore() { if [ "$had" = 1 ]; then mv -f "$kept" "$manifest"; else rm -f "$manifest" "$kept"; fi; }
trap restore EXIT
rm -rf "$root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null

fail() { echo "check_install: $*" >&2; exit 1; }
share=$root/usr/share
entry=$share/applications/$id.desktop
[ -f "$entry" ] || fail "no desktop entry $id.desktop"
desktop-file-validate "$entry"
appstreamcli validate-tree --no-net "$root"

program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
[ -x "$root/usr/bin/$program" ] || fail "Exec=$program is not an installed program"
[ "$(sed -n 's/^Icon=//p' "$entry")" = "$id" ] || fail "the entry's icon is not named $id"
for size in 16 32 48 64 128 256; do
  [ -f "$share/icons/hicolor/${size}x$size/apps/$id.png" ] || fail "no ${size}x$size icon"
done
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo does not launch $id.desktop"
outside=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$outside" ] || fail "installed outside /usr: $outside"
