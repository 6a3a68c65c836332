# The browser build with emscripten. cmake/third_party.cmake builds SDL2, SDL2_mixer and SDL2_ttf
# (with FreeType and zlib) as static libraries and puts their prefix first in CMAKE_FIND_ROOT_PATH;
# their own CMake packages are used under the names the rest of the build knows. No fontconfig.
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(ZLIB REQUIRED)
foreach(name SDL2 SDL2_MIXER SDL2_TTF)
  add_library(PkgConfig::${name} INTERFACE IMPORTED)
endforeach()
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2::SDL2-static)
target_link_libraries(PkgConfig::SDL2_MIXER INTERFACE SDL2_mixer::SDL2_mixer-static PkgConfig::SDL2)
target_link_libraries(PkgConfig::SDL2_TTF INTERFACE SDL2_ttf::SDL2_ttf-static ZLIB::ZLIB
  PkgConfig::SDL2)

# The game's own code throws and catches (the runner's key script, a failed window).
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)

set(VX_WEB_DIR ${PROJECT_SOURCE_DIR}/platform/web)
# Makes the page's zip (cmake/web-zip.py); emscripten runs on it anyway.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# The page: index.html from our shell, with the two sounds in the virtual file system's root,
# which is the program's current folder, and the catalogues in /locale. SDL's audio waits for a key or a click to start the
# browser's audio context (autoResumeAudioContext), and the JavaScript helpers SDL calls are
# listed in library_funcs.txt, as emscripten's own SDL port arranges. The script makes a fresh
# instance of the game each time the page calls it (MODULARIZE), so that playing again after the
# game has ended is a fresh process's game. Then the whole page, with its manifest, icons and
# service worker, goes into page/ (web-page.cmake).
function(vx_web_page target)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX .html)
  target_link_options(${target} PRIVATE
    "SHELL:--shell-file ${VX_WEB_DIR}/shell.html"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/sounds/loopall.mp3@/loopall.mp3"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/sounds/METSIT_1.WAV@/METSIT_1.WAV"
    # The port's catalogues (po/), built before the link, in /locale.
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/locale@/locale"
    -sENVIRONMENT=web
    -sMODULARIZE=1
    -sEXPORT_NAME=createVondrelix
    # Emscripten 3.1.6 calls its HTML minifier wrongly; the page is small anyway.
    -sMINIFY_HTML=0
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${VX_WEB_DIR}/library_funcs.txt
    "SHELL:-s EXPORTED_RUNTIME_METHODS=[ccall,FS]")
  set(page_sources ${VX_WEB_DIR}/shell.html ${VX_WEB_DIR}/sw.js
    ${VX_WEB_DIR}/manifest.webmanifest ${PROJECT_SOURCE_DIR}/cmake/web-page.cmake)
  file(STRINGS ${PROJECT_SOURCE_DIR}/po/LINGUAS languages REGEX "^[A-Za-z_@]+$")
  list(TRANSFORM languages REPLACE "^(.+)$"
    "${CMAKE_BINARY_DIR}/locale/\\1/LC_MESSAGES/vondrelix.mo")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${page_sources}
    ${PROJECT_SOURCE_DIR}/sounds/loopall.mp3 ${PROJECT_SOURCE_DIR}/sounds/METSIT_1.WAV
    ${PROJECT_SOURCE_DIR}/debian/changelog ${PROJECT_SOURCE_DIR}/cmake/web-zip.py ${languages})
  # The page's own texts in every language of po/, built into it.
  set(catalogues ${CMAKE_BINARY_DIR}/page-catalogues.json)
  file(GLOB po_files ${PROJECT_SOURCE_DIR}/po/*.po)
  add_custom_command(OUTPUT ${catalogues}
    COMMAND sh ${PROJECT_SOURCE_DIR}/po/page_catalogues.sh ${PROJECT_SOURCE_DIR} ${catalogues}
    DEPENDS ${VX_WEB_DIR}/shell.html ${po_files} ${PROJECT_SOURCE_DIR}/po/LINGUAS
            ${PROJECT_SOURCE_DIR}/po/page_catalogues.sh ${PROJECT_SOURCE_DIR}/po/page_texts.py
    COMMENT "The page's catalogues"
    VERBATIM)
  add_custom_target(${target}_page_catalogues DEPENDS ${catalogues})
  add_dependencies(${target} ${target}_page_catalogues)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DBIN=$<TARGET_FILE_DIR:${target}> -DOUT=${CMAKE_BINARY_DIR}/page
            -DWEB=${VX_WEB_DIR} -DICONS=${PROJECT_SOURCE_DIR}/assets/icon/png
            -DCATALOGUES=${catalogues}
            -DZIP=${CMAKE_BINARY_DIR}/vondrelix-${PROJECT_VERSION}-web.zip
            -DCHANGELOG=${PROJECT_SOURCE_DIR}/debian/changelog -DPYTHON=${Python3_EXECUTABLE}
            -P ${PROJECT_SOURCE_DIR}/cmake/web-page.cmake
    VERBATIM)
endfunction()

# A command-line tool under node, reading and writing the real file system. The WebAssembly goes
# inside the script: emscripten 3.1.6 would fetch() a file path, which a node with fetch refuses.
function(vx_web_node_tool target)
  target_link_options(${target} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1)
endfunction()
