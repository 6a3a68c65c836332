# The browser build with emscripten (tools/web.sh builds the libraries and passes their prefix as
# CMAKE_FIND_ROOT_PATH, with pkg-config looking there alone). SDL2, SDL2_mixer and SDL2_ttf are
# static, so FreeType and zlib are linked beside them; there is no fontconfig in a browser.
pkg_check_modules(WEB_FONT_LIBS REQUIRED IMPORTED_TARGET freetype2 zlib)
target_link_libraries(PkgConfig::SDL2_TTF INTERFACE PkgConfig::WEB_FONT_LIBS)

# The game's own code throws and catches (the runner's key script, a failed window).
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)

set(VX_WEB_DIR ${CMAKE_CURRENT_LIST_DIR})

# The page: index.html from our shell, with the two sounds in the virtual file system's root,
# which is the program's current folder. SDL's audio waits for a key or a click to start the
# browser's audio context (autoResumeAudioContext), as emscripten's own SDL port arranges.
function(vx_web_page target)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX .html)
  target_link_options(${target} PRIVATE
    --shell-file ${VX_WEB_DIR}/shell.html
    --preload-file ${PROJECT_SOURCE_DIR}/sounds/loopall.mp3@/loopall.mp3
    --preload-file ${PROJECT_SOURCE_DIR}/sounds/METSIT_1.WAV@/METSIT_1.WAV
    -sENVIRONMENT=web
    "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[$autoResumeAudioContext,$dynCall]"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=[ccall]")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${VX_WEB_DIR}/shell.html
    ${PROJECT_SOURCE_DIR}/sounds/loopall.mp3 ${PROJECT_SOURCE_DIR}/sounds/METSIT_1.WAV)
endfunction()

# A command-line tool under node, reading and writing the real file system.
function(vx_web_node_tool target)
  target_link_options(${target} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1)
endfunction()
