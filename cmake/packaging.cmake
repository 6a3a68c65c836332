# Install layout (the game, share/vondrelix/, the menu entry, icons, AppStream data, manual page,
# licence and changelog) and the Debian package built by CPack. tools/build-deb.sh makes the
# package as Debian does: the game in games/, with Debian's hardening flags.
include(GNUInstallDirs)

set(VX_APP_ID io.github.vondrelix.Vondrelix)
# A plain name: the project has no mail address to give.
set(VX_MAINTAINER "The Vondrelix developers")
# Where a software catalogue fetches the screenshots: the site the application id names. The same
# pictures are installed with the game.
set(VX_SCREENSHOT_URL "https://vondrelix.github.io/screenshots" CACHE STRING
  "The web folder holding play.png and level-banner.png")

set(VX_DATA ${CMAKE_CURRENT_SOURCE_DIR}/data)
set(VX_ICON_DIR ${CMAKE_CURRENT_SOURCE_DIR}/assets/icon)
set(VX_ICON_PNG_DIR ${VX_ICON_DIR}/png)
set(VX_DATA_OUT ${CMAKE_CURRENT_BINARY_DIR}/data)

# Only the game: the runner, tests and benchmarks stay in the build tree.
if(TARGET vondrelix)
  install(TARGETS vondrelix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/sounds/loopall.mp3
  ${CMAKE_CURRENT_SOURCE_DIR}/sounds/METSIT_1.WAV
  DESTINATION ${CMAKE_INSTALL_DATADIR}/vondrelix)

# The sounds also where the build's own game looks for its installed data (bin/../share/vondrelix),
# so that it plays started from any folder. Not in a build with the tests: their runs of the game
# spoil or take away the sounds of its current folder, and it must find no others.
if(VX_BUILD_TESTS)
  set(vx_sounds_default OFF)
else()
  set(vx_sounds_default ON)
endif()
option(VX_SOUNDS_IN_BUILD "Copy the sounds to where the build's game finds them" ${vx_sounds_default})
if(VX_SOUNDS_IN_BUILD AND TARGET vondrelix)
  cmake_path(ABSOLUTE_PATH VX_DATA_FROM_EXE BASE_DIRECTORY ${CMAKE_BINARY_DIR}/bin NORMALIZE
    OUTPUT_VARIABLE vx_build_data)
  set(vx_build_sounds)
  foreach(sound loopall.mp3 METSIT_1.WAV)
    add_custom_command(OUTPUT ${vx_build_data}/${sound}
      COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/sounds/${sound}
              ${vx_build_data}/${sound}
      DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/sounds/${sound} VERBATIM)
    list(APPEND vx_build_sounds ${vx_build_data}/${sound})
  endforeach()
  add_custom_target(vx_build_sounds ALL DEPENDS ${vx_build_sounds})
endif()

# Every size the asset tool made, and the scalable source.
foreach(size 16 24 32 48 64 128 256)
  if(EXISTS ${VX_ICON_PNG_DIR}/vondrelix-${size}.png)
    install(FILES ${VX_ICON_PNG_DIR}/vondrelix-${size}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
      RENAME ${VX_APP_ID}.png)
  endif()
endforeach()
install(FILES ${VX_ICON_DIR}/vondrelix.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${VX_APP_ID}.svg)

# The game's own frames (the headless runner's --png: seed 1, frame 380 of play; frame 585 of
# tests/tools/clear_level1.keys, the level banner), as the metainfo's screenshots show them.
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/docs/screenshot.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/vondrelix/screenshots RENAME play.png)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/docs/level-banner.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/vondrelix/screenshots)

# The AppStream and menu entries carry their translations from po/ (msgfmt --xml and --desktop
# merge every language of po/LINGUAS in), from the configured templates in template/.
set(VX_PO_DIR ${CMAKE_CURRENT_SOURCE_DIR}/po)
file(GLOB vx_po_files ${VX_PO_DIR}/*.po)
configure_file(${VX_DATA}/${VX_APP_ID}.metainfo.xml.in
  ${VX_DATA_OUT}/template/${VX_APP_ID}.metainfo.xml @ONLY)
add_custom_command(OUTPUT ${VX_DATA_OUT}/${VX_APP_ID}.metainfo.xml
  COMMAND ${VX_MSGFMT} --xml -d ${VX_PO_DIR}
          --template=${VX_DATA_OUT}/template/${VX_APP_ID}.metainfo.xml
          -o ${VX_DATA_OUT}/${VX_APP_ID}.metainfo.xml
  DEPENDS ${VX_DATA_OUT}/template/${VX_APP_ID}.metainfo.xml ${vx_po_files} ${VX_PO_DIR}/LINGUAS
  VERBATIM)
install(FILES ${VX_DATA_OUT}/${VX_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the changelog go compressed, with no name or time stamp in the gzip
# header, so the same sources always give the same bytes.
find_program(VX_GZIP gzip REQUIRED)
function(vx_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${VX_GZIP} -9n -c ${source} > ${output}
    DEPENDS ${source} VERBATIM)
endfunction()
vx_gzip(${VX_DATA}/vondrelix.6 ${VX_DATA_OUT}/vondrelix.6.gz)
configure_file(${VX_DATA}/debian/changelog.in ${VX_DATA_OUT}/changelog @ONLY)
vx_gzip(${VX_DATA_OUT}/changelog ${VX_DATA_OUT}/changelog.gz)
# The manual page in each language of po/man/ (po4a, Debian's po4a; the tests want it, a player's
# build goes without when it is missing), into man/LANG/man6/.
set(vx_man_pages ${VX_DATA_OUT}/vondrelix.6.gz)
if(VX_BUILD_TESTS)
  find_program(VX_PO4A po4a REQUIRED)
else()
  find_program(VX_PO4A po4a)
endif()
if(VX_PO4A)
  file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/po/man/po4a.cfg vx_man_languages
    REGEX "^\\[po4a_langs\\]")
  string(REGEX REPLACE "^\\[po4a_langs\\] *" "" vx_man_languages "${vx_man_languages}")
  separate_arguments(vx_man_languages UNIX_COMMAND "${vx_man_languages}")
  set(vx_translated_man "")
  foreach(language IN LISTS vx_man_languages)
    list(APPEND vx_translated_man ${VX_DATA_OUT}/man/${language}/vondrelix.6)
    list(APPEND vx_po_man ${CMAKE_CURRENT_SOURCE_DIR}/po/man/${language}.po)
  endforeach()
  # From the top folder, as the file's paths are; --no-update leaves po/man/ as it is.
  add_custom_command(OUTPUT ${vx_translated_man}
    COMMAND ${VX_PO4A} --no-update --destdir ${VX_DATA_OUT} po/man/po4a.cfg
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    DEPENDS ${VX_DATA}/vondrelix.6 ${CMAKE_CURRENT_SOURCE_DIR}/po/man/po4a.cfg ${vx_po_man}
    COMMENT "Translating the manual page"
    VERBATIM)
  foreach(language IN LISTS vx_man_languages)
    vx_gzip(${VX_DATA_OUT}/man/${language}/vondrelix.6 ${VX_DATA_OUT}/man/${language}/vondrelix.6.gz)
    list(APPEND vx_man_pages ${VX_DATA_OUT}/man/${language}/vondrelix.6.gz)
    install(FILES ${VX_DATA_OUT}/man/${language}/vondrelix.6.gz
      DESTINATION ${CMAKE_INSTALL_MANDIR}/${language}/man6)
  endforeach()
endif()
add_custom_target(vx_install_data ALL DEPENDS ${vx_man_pages} ${VX_DATA_OUT}/changelog.gz
  ${VX_DATA_OUT}/${VX_APP_ID}.desktop ${VX_DATA_OUT}/${VX_APP_ID}.metainfo.xml)
install(FILES ${VX_DATA_OUT}/vondrelix.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/debian/copyright ${VX_DATA_OUT}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Debian's fields want a mail address beside the maintainer's name; without one, the package says
# why to lintian. Only the CPack package installs it (the component "deb", below): a plain
# cmake --install, and so the RPM and Arch packages, leave it out.
if(NOT VX_MAINTAINER MATCHES "<.+@.+>$")
  install(FILES ${VX_DATA}/debian/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME vondrelix
    COMPONENT deb EXCLUDE_FROM_ALL)
endif()

configure_file(${VX_DATA}/${VX_APP_ID}.desktop.in ${VX_DATA_OUT}/template/${VX_APP_ID}.desktop
  @ONLY)
add_custom_command(OUTPUT ${VX_DATA_OUT}/${VX_APP_ID}.desktop
  COMMAND ${VX_MSGFMT} --desktop -d ${VX_PO_DIR}
          --template=${VX_DATA_OUT}/template/${VX_APP_ID}.desktop
          -o ${VX_DATA_OUT}/${VX_APP_ID}.desktop
  DEPENDS ${VX_DATA_OUT}/template/${VX_APP_ID}.desktop ${vx_po_files} ${VX_PO_DIR}/LINGUAS
  VERBATIM)
install(FILES ${VX_DATA_OUT}/${VX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The Debian package: tools/build-deb.sh, or cpack -G DEB in a build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vondrelix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${VX_MAINTAINER}")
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
# Everything a plain install has, and the Debian-only files.
set(CPACK_INSTALL_CMAKE_PROJECTS
  "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/"
  "${CMAKE_BINARY_DIR};${PROJECT_NAME};deb;/")
# Stripped as Debian's own packages are: no symbols, no compiler notes.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb-strip.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from what the program really links; the font its text falls back to is
# opened by file name, which no tool can see.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
include(CPack)
