#!/bin/sh
# check_install.sh BUILD ROOT ID WMCLASS PROBE: installs BUILD under ROOT
# with the package's prefix, /usr, and checks the tree as a desktop and a
# player read it: the entry and the metainfo pass Debian's validators and
# agree with each other, the entry starts the installed program and names
# the windows' class, the icons and the manual page are there, the game
# finds its module from /usr/games (the jukebox probe, put beside it,
# stands in for it), and nothing lands outside /usr.
set -eu
build=$1 root=$2 id=$3 wmclass=$4 probe=$5
check=check_install
. "$(dirname "$0")/keep_manifest.sh"
rm -rf "$root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null

share=$root/usr/share
entry=$share/applications/$id.desktop
[ -f "$entry" ] || fail "no desktop entry $id.desktop"
desktop-file-validate "$entry"
appstreamcli validate-tree --no-net "$root"

key() { sed -n "s/^$1=//p" "$entry"; }
[ "$(key Exec)" = /usr/games/zepo ] || fail "Exec=$(key Exec), not the installed /usr/games/zepo"
[ -x "$root/usr/games/zepo" ] || fail "no program /usr/games/zepo"
[ "$(key StartupWMClass)" = "$wmclass" ] || fail "StartupWMClass=$(key StartupWMClass), not the windows' class $wmclass"
[ "$(key Icon)" = "$id" ] || fail "the entry's icon is not named $id"
for size in 16 32 48 64 128 256; do
  [ -f "$share/icons/hicolor/${size}x$size/apps/$id.png" ] || fail "no ${size}x$size icon"
done
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo does not launch $id.desktop"
for doc in copyright changelog.gz README.md.gz; do
  [ -f "$share/doc/zepo/$doc" ] || fail "no /usr/share/doc/zepo/$doc"
done

# The manual page reads without a warning from groff and names the music
# files as the jukebox's clips name them, letter for letter.
page=$share/man/man6/zepo.6.gz
[ -f "$page" ] || fail "no manual page zepo.6.gz"
text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man --warnings -E UTF-8 -l "$page" 2>"$root.man-warnings") ||
  fail "man cannot read zepo.6.gz"
[ ! -s "$root.man-warnings" ] || { cat "$root.man-warnings" >&2; fail "groff warns on zepo.6"; }
rm -f "$root.man-warnings"
for said in "5ème Symphonie de Morlask.rmi" "Concerto Brandebourgeois numéro 3 de Zandrel.rmi" \
            "~/.local/share/zepo/media/" ZEPO_MEDIA_DIR ZEPO_AUDIO_DRIVER ZEPO_AUDIO_FILE \
            XDG_DATA_HOME XDG_DATA_DIRS "saves nothing"; do
  printf '%s\n' "$text" | grep -qF -- "$said" || fail "the manual page does not say \"$said\""
done

# The jukebox loads the module: FluidSynth and libgsf come with it.
cp "$probe" "$root/usr/games/"
mapped=$(ZEPO_MEDIA_DIR="$root/no-media" ZEPO_AUDIO_DRIVER=file ZEPO_AUDIO_FILE=/dev/null \
         "$root/usr/games/$(basename "$probe")" 0 | sed -n 's/^mapped //p')
rm -f "$root/usr/games/$(basename "$probe")"
[ "$mapped" = "fluidsynth=1 gsf=1" ] || fail "the game in /usr/games does not find its module in /usr/lib/zepo ($mapped)"

outside=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$outside" ] || fail "installed outside /usr: $outside"
