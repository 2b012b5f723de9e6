#!/usr/bin/env bash
# tools/setup.sh play|test: installs the Debian packages that are missing,
# with apt-get --no-install-recommends (as root, or through sudo).
#   play  what building and playing the game needs
#   test  that, and what the tests, the sanitizers, the fuzzers and the
#         package need (the screen tests play under three window managers)
set -euo pipefail

# dpkg-dev gives the build the distribution's hardening flags
# (dpkg-buildflags) and the package its library dependencies.
play=(
  cmake ninja-build g++ pkg-config dpkg-dev
  qt6-base-dev qt6-qpa-plugins libxcb1-dev
  libfluidsynth-dev timgm6mb-soundfont libgsf-1-dev
  fonts-comic-neue fonts-liberation fonts-roboto-slab
)
# lintian checks the package, man-db reads the manual page.
test=(
  clang libclang-rt-14-dev libgtest-dev
  xvfb xauth qt6-wayland
  metacity openbox xfwm4 dbus-daemon
  desktop-file-utils appstream lintian man-db
)
case "${1:-}" in
  play) packages=("${play[@]}") ;;
  test) packages=("${play[@]}" "${test[@]}") ;;
  *) echo "usage: tools/setup.sh play|test" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
((${#missing[@]})) || exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
  -o DPkg::Lock::Timeout=600 "${missing[@]}"
