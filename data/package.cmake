# The Debian package: `cpack -G DEB` in the build folder makes
# zepo_<version>_<arch>.deb from what `cmake --install` installs, every
# installed target and module included.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zepo)
set(CPACK_PACKAGE_VERSION ${ZEPO_VERSION})
set(CPACK_PACKAGE_VENDOR "Qel")
set(CPACK_PACKAGE_CONTACT "${ZEPO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "short French point-and-click adventure in a bar")
set(CPACK_PACKAGE_DESCRIPTION [[
Z.E.P.O. is the demo of a small adventure in French, played with the mouse.
Bill the bartender briefs you on your mission, you order a drink, walk
around his bar, its washrooms, its jukebox and the street, and choose how
the evening ends: quietly, or with a knife or a bomb and the police.

The jukebox plays two MIDI pieces through FluidSynth and a General MIDI
sound font when the player puts the files in the game's media folder,
~/.local/share/zepo/media/ (the manual page, zepo(6), names them).]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The install tells the package from an install by hand (finish_install.cmake).
set(CPACK_CUSTOM_INSTALL_VARIABLES ZEPO_PACKAGING=1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
# Libraries through dpkg-shlibdeps (dpkg-dev), run by shlibdeps.cmake on the
# staged files: CPack's own run (CPACK_DEBIAN_PACKAGE_SHLIBDEPS) would also
# have the maintainer scripts call ldconfig for the module in /usr/lib/zepo,
# which is the game's own and on no library path. By name what nothing
# links: Qt's platform plug-ins (libqt6gui6 only recommends them, and
# without one no window opens), the fonts the scenes are drawn with and a
# General MIDI sound font.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/shlibdeps.cmake)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, fonts-liberation, fonts-comic-neue, fonts-roboto-slab, timgm6mb-soundfont | sf2-soundfont-gm")
include(CPack)
