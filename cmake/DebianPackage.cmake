# SPDX-License-Identifier: GPL-3.0-or-later
# `cpack -G DEB` in the build folder: a Debian package of the installed layout below /usr, which
# `lintian --pedantic` accepts (tests/layout/debian_package_test.sh checks it).

set(GV_PACKAGE_MAINTAINER "The Gobbler Vortex team <team@gobblervortex.org>" CACHE STRING
    "the package's Maintainer field: Name <address>")
if(NOT GV_PACKAGE_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
  message(FATAL_ERROR "GV_PACKAGE_MAINTAINER must read \"Name <address>\", not \"${GV_PACKAGE_MAINTAINER}\"")
endif()

set(CPACK_PACKAGE_NAME "gobbler-vortex")
set(CPACK_PACKAGE_VENDOR "The Gobbler Vortex team")
set(CPACK_PACKAGE_CONTACT "${GV_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${GV_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "maze-chase arcade game with its level editor")
# Lines of at most 79 characters, as Debian's control files want them; cpack puts the summary first.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Steer the Gobbler through mazes of 19 by 19 cells, eat every pellet and dodge
the four ghosts, or eat them for rising points after a shield pellet. Bonus
items come and go, and the ten best results earn a place in the hall of fame.
.
Mapsmith, the level editor, paints new mazes and tunes every level of the
level file the game plays.")
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The libraries come from dpkg-shlibdeps; Qt's X11 platform plugin is loaded at run time, so no
# library names it; the heavy font is the system's (the package links to it).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-lato, qt6-qpa-plugins")
# The sound plays through a PulseAudio server (PipeWire's serves as well); without one the game is
# silent.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pulseaudio | pipewire-pulse")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_STRIP_FILES ON)
include(CPack)
