#!/bin/sh
# check_package.sh BUILD OUT VERSION ID LIST HARDENED: makes the Debian package of
# BUILD into OUT with cpack and reads it back with dpkg-deb: its control
# fields, its maintainer scripts (none), its changelog's version, and its
# files, which must be exactly those that `cmake --install` puts under /usr
# (so that whatever the build installs, modules included, ships), but the
# list of them (LIST) that an install by hand keeps. Then Debian's checker,
# lintian, must find neither an error nor a warning, nor the notes that
# cost nothing to avoid (the hardening ones where the build is hardened,
# HARDENED being ON).
set -eu
build=$1 out=$2 version=$3 id=$4 list=$5 hardened=$6
check=check_package
. "$(dirname "$0")/keep_manifest.sh"
rm -rf "$out"
mkdir -p "$out"
cpack -G DEB -B "$out" --config "$build/CPackConfig.cmake" >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log" >&2; fail "cpack failed"; }
set -- "$out"/zepo_*.deb
[ $# -eq 1 ] && [ -f "$1" ] || fail "no single zepo_*.deb in $out"
deb=$1
field() { dpkg-deb -f "$deb" "$1"; }

[ "$(field Package)" = zepo ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ "$(field Description | wc -l)" -ge 3 ] || fail "the description has no body"
depends=$(field Depends)
for needed in qt6-qpa-plugins fonts-liberation fonts-comic-neue fonts-roboto-slab "timgm6mb-soundfont | sf2-soundfont-gm" libqt6widgets6; do
  case ", $depends," in
    *", $needed"[,\ ]*) ;;
    *) fail "Depends lacks $needed: $depends" ;;
  esac
done

# Nothing to run on install or removal: the module is the game's own, on no
# library path, and needs no ldconfig.
scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -vx -e '' -e control -e md5sums || true)
[ -z "$scripts" ] || fail "the package has maintainer scripts or other control files: $scripts"

dpkg-deb -x "$deb" "$out/unpacked"
zcat "$out/unpacked/usr/share/doc/zepo/changelog.gz" >"$out/changelog"
[ "$(dpkg-parsechangelog -l "$out/changelog" -S Version)" = "$version" ] ||
  fail "the changelog's latest version is not $version"
grep -q "<release version=\"$version\"" "$out/unpacked/usr/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo's release is not $version"
DESTDIR="$out/installed" cmake --install "$build" --prefix /usr >/dev/null
(cd "$out/installed" && find . ! -type d | grep -vx "./usr/$list" | sort) >"$out/installed.list"
(cd "$out/unpacked" && find . ! -type d | sort) >"$out/packaged.list"
diff -u "$out/installed.list" "$out/packaged.list" >&2 || fail "the package's files differ from the installed ones"

# What it says, info tags included, goes to the test's output.
status=0
lintian --display-info --fail-on error,warning "$deb" >"$out/lintian.log" 2>&1 || status=$?
echo "lintian: $(grep -vc '^running with root privileges' "$out/lintian.log") lines"
cat "$out/lintian.log"
[ "$status" = 0 ] || fail "lintian finds errors or warnings"
avoidable='binary-has-unneeded-section|desktop-entry-lacks-keywords-entry'
[ "$hardened" = ON ] && avoidable="$avoidable|hardening-no-"
! grep -E ": ($avoidable)" "$out/lintian.log" >/dev/null || fail "lintian notes what the package can avoid"
