#!/bin/sh
# check_removal.sh BUILD OUT LIST PROBE: what a user does by hand. Installs
# BUILD into a prefix that already holds other files, finds the game's
# module from there, makes the Debian package from the same build, installs
# again, and removes the install as the README says, by LIST (relative to
# the prefix): every file the installs put there goes, every other file
# stays.
set -eu
build=$1 out=$2 list=$3 probe=$4
check=check_removal
. "$(dirname "$0")/keep_manifest.sh"
rm -rf "$out"
prefix=$out/prefix
files() { (cd "$prefix" && find . ! -type d | sort); }

# Other files in the folders the game installs into, the player's music
# among them.
mkdir -p "$prefix/games" "$prefix/share/applications" "$prefix/share/zepo/media"
echo other >"$prefix/games/another-game"
echo other >"$prefix/share/applications/another.desktop"
echo music >"$prefix/share/zepo/media/5ème Symphonie de Morlask.rmi"
files >"$out/before"

cmake --install "$build" --prefix "$prefix" >"$out/install.log"
[ -f "$prefix/$list" ] || fail "the install wrote no list of its files, $list"
outside=$(grep -v "^$prefix/" "$prefix/$list" || true)
[ -z "$outside" ] || fail "the list names files outside the prefix: $outside"
files >"$out/installed"
comm -13 "$out/before" "$out/installed" >"$out/new"
sed "s|^$prefix/|./|" "$prefix/$list" | sort >"$out/listed"
diff -u "$out/new" "$out/listed" >&2 || fail "the list is not exactly the files the install added"

# The game finds its module from <prefix>/games too.
cp "$probe" "$prefix/games/"
mapped=$(ZEPO_MEDIA_DIR="$out/no-media" ZEPO_AUDIO_DRIVER=file ZEPO_AUDIO_FILE=/dev/null \
         "$prefix/games/$(basename "$probe")" 0 | sed -n 's/^mapped //p')
rm -f "$prefix/games/$(basename "$probe")"
[ "$mapped" = "fluidsynth=1 gsf=1" ] || fail "the game in $prefix/games does not find its module ($mapped)"

# The package, made since from the same build, leaves the list alone.
cpack -G DEB -B "$out/package" --config "$build/CPackConfig.cmake" >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log" >&2; fail "cpack failed"; }
sed "s|^$prefix/|./|" "$prefix/$list" | sort | diff -u "$out/listed" - >&2 || fail "making the package changed the list"

# An install again into the same place keeps what an earlier install listed.
echo old >"$prefix/games/zepo-old"
echo "$prefix/games/zepo-old" >>"$prefix/$list"
cmake --install "$build" --prefix "$prefix" >"$out/install-again.log"
grep -qx "$prefix/games/zepo-old" "$prefix/$list" || fail "installing again dropped an earlier install's file from the list"

xargs -d '\n' rm -f <"$prefix/$list"
files >"$out/after"
diff -u "$out/before" "$out/after" >&2 || fail "the removal did not leave exactly the files that were there before"
