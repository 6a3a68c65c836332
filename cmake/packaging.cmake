# Install layout (bin/, share/vondrelix/, the menu entry, icons, AppStream data, manual page)
# and the Debian package built by CPack.
include(GNUInstallDirs)

set(VX_APP_ID io.github.vondrelix.Vondrelix)
set(VX_HOMEPAGE "https://vondrelix.github.io/" CACHE STRING "Project homepage, ending in /")
set(VX_MAINTAINER "Vondrelix developers <vondrelix@example.org>"
  CACHE STRING "Debian package maintainer, Name <address>")
set(VX_RELEASE_DATE 2026-12-15)

set(VX_DATA ${CMAKE_CURRENT_SOURCE_DIR}/data)
set(VX_ICON_PNG ${CMAKE_CURRENT_SOURCE_DIR}/assets/icon/vondrelix-32.png)
set(VX_ICON_SVG ${CMAKE_CURRENT_SOURCE_DIR}/assets/icon/vondrelix.svg)

# Only the game: the runner, tests and benchmarks stay in the build tree.
if(TARGET vondrelix)
  install(TARGETS vondrelix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The game opens its sounds by bare name, so they sit together in the folder it starts in.
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/sounds/loopall.mp3
  ${CMAKE_CURRENT_SOURCE_DIR}/sounds/METSIT_1.WAV
  DESTINATION ${CMAKE_INSTALL_DATADIR}/vondrelix)

install(FILES ${VX_ICON_PNG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
  RENAME ${VX_APP_ID}.png)
install(FILES ${VX_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${VX_APP_ID}.svg)

configure_file(${VX_DATA}/${VX_APP_ID}.metainfo.xml.in
  ${CMAKE_CURRENT_BINARY_DIR}/data/${VX_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/data/${VX_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

install(FILES ${VX_DATA}/vondrelix.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The menu entry's Path= must name the folder the sounds really land in, and the prefix is known
# only when installing (cmake --install --prefix, or /usr inside the package), so the entry is
# written then.
set(VX_DESKTOP_IN ${VX_DATA}/${VX_APP_ID}.desktop.in)
set(VX_DESKTOP_OUT ${CMAKE_CURRENT_BINARY_DIR}/data/${VX_APP_ID}.desktop)
set(VX_DESKTOP_CODE [=[
  set(VX_APP_ID "@VX_APP_ID@")
  set(vx_datadir "@CMAKE_INSTALL_DATADIR@")
  if(NOT IS_ABSOLUTE "${vx_datadir}")
    set(vx_datadir "${CMAKE_INSTALL_PREFIX}/${vx_datadir}")
  endif()
  set(VX_DATA_DIR "${vx_datadir}/vondrelix")
  configure_file("@VX_DESKTOP_IN@" "@VX_DESKTOP_OUT@" @ONLY)
  file(INSTALL DESTINATION "${vx_datadir}/applications" TYPE FILE FILES "@VX_DESKTOP_OUT@")
]=])
string(CONFIGURE "${VX_DESKTOP_CODE}" VX_DESKTOP_CODE @ONLY)
install(CODE "${VX_DESKTOP_CODE}")

# The Debian package: cpack -G DEB in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vondrelix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vondrelix developers")
set(CPACK_PACKAGE_CONTACT "${VX_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game: fly a jet and bomb a flock of hens")
# Kept to short lines: the package's control file shows them as they are.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "A jet flies along the top of the screen; the player steers it and drops"
  "one bomb at a time on a flock of hens walking on the ground. Hits explode,"
  "and a cleared flock brings a level banner and a larger, faster flock,"
  "while a sun turns, a sea drifts and a desert lies behind. There is no"
  "score and there are no lives: play until you close it.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Inside the package the install prefix must be /usr itself, not CPack's staging folder, so
# that the menu entry names /usr/share/vondrelix.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VX_HOMEPAGE}")
# The libraries the game links, and the font its text is drawn with.
string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0
  libfontconfig1 zlib1g libstdc++6 libgcc-s1 libc6 fonts-dejavu-core)
include(CPack)
