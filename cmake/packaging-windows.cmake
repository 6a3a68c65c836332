# What a Windows player gets, built by CPack in build/windows (cpack, or tools/windows.sh build):
# vondrelix-<version>-win64.zip, the folder to unpack anywhere, and vondrelix-<version>-setup.exe,
# an NSIS installer (Debian's nsis, makensis) for the user alone into the user's programs folder,
# with a Start-menu shortcut, an entry in Add/Remove Programs and an uninstaller. Both hold the
# same files, flat in one folder: the game finds its sounds beside it.
set(VX_WIN_DLLS SDL2.dll SDL2_mixer.dll SDL2_ttf.dll)
install(TARGETS vondrelix RUNTIME DESTINATION .)
foreach(dll IN LISTS VX_WIN_DLLS)
  install(FILES ${VX_WIN_PREFIX}/bin/${dll} DESTINATION .)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/sounds/loopall.mp3 ${PROJECT_SOURCE_DIR}/sounds/METSIT_1.WAV
  DESTINATION .)

# The texts with Windows line ends, for Notepad; the README ends with the built-in face's notice.
set(VX_FONT_NOTICE /usr/share/doc/fonts-dejavu-core/copyright)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/data/windows/README.txt ${PROJECT_SOURCE_DIR}/LICENSE ${VX_FONT_NOTICE})
file(READ ${PROJECT_SOURCE_DIR}/data/windows/README.txt vx_readme)
string(REPLACE "@VERSION@" "${PROJECT_VERSION}" vx_readme "${vx_readme}")
file(READ ${VX_FONT_NOTICE} vx_notice)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE vx_license)
foreach(text vx_readme vx_notice vx_license)
  string(REPLACE "\n" "\r\n" ${text} "${${text}}")
endforeach()
set(VX_WIN_TEXTS ${CMAKE_BINARY_DIR}/windows-texts)
file(WRITE ${VX_WIN_TEXTS}/README.txt "${vx_readme}${vx_notice}")
file(WRITE ${VX_WIN_TEXTS}/LICENSE "${vx_license}")
install(FILES ${VX_WIN_TEXTS}/README.txt ${VX_WIN_TEXTS}/LICENSE DESTINATION .)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME Vondrelix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${VX_COMPANY}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${VX_DESCRIPTION}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Vondrelix)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Vondrelix)
set(CPACK_RESOURCE_FILE_LICENSE ${VX_WIN_TEXTS}/LICENSE)
set(CPACK_STRIP_FILES ON)
# The times fixed (cmake/cpack-times.cmake, also in the config below), for the same bytes from
# each build.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/cpack-times.cmake)
set(CPACK_VX_CHANGELOG ${PROJECT_SOURCE_DIR}/debian/changelog)
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
# The file names differ by generator, so they are set as each one runs.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/windows-cpack.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE} "
set(vx_epoch_only ON)
include(${PROJECT_SOURCE_DIR}/cmake/cpack-times.cmake)
unset(vx_epoch_only)
if(CPACK_GENERATOR STREQUAL \"NSIS\")
  set(CPACK_PACKAGE_FILE_NAME vondrelix-${PROJECT_VERSION}-setup)
else()
  set(CPACK_PACKAGE_FILE_NAME vondrelix-${PROJECT_VERSION}-win64)
endif()
")
# The installer's own script (data/windows/NSIS.template.in) in place of CPack's, which installs
# for all users as an administrator.
set(CPACK_MODULE_PATH ${PROJECT_SOURCE_DIR}/data/windows)
set(CPACK_NSIS_VERSION_QUAD
  "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
set(CPACK_NSIS_MUI_ICON ${CMAKE_BINARY_DIR}/platform/resources/vondrelix.ico)
set(CPACK_NSIS_COPYRIGHT "${VX_COPYRIGHT}")
# The installer's own texts in its languages (English, Czech, German).
set(CPACK_VX_NSIS_LANGUAGES ${PROJECT_SOURCE_DIR}/data/windows/languages.nsh)
include(CPack)
