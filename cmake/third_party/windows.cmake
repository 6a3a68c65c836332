# What the MinGW-w64 build of the libraries does differently: SDL, SDL_mixer and SDL_ttf as DLLs
# beside the program, FreeType static inside SDL_ttf.dll (no zlib: the game's font needs none),
# stripped, and GoogleTest for the unit tests under Wine.
set(VX_SHARED ON)
set(VX_INSTALL_STRIP --strip)
set(VX_ZLIB_DEFINITIONS "")
set(VX_FREETYPE_ZLIB -DFT_DISABLE_ZLIB=ON)
set(VX_SDL_OPTIONS "")
set(VX_SDL2_TTF_OPTIONS "")
set(VX_GOOGLETEST /usr/src/googletest)
set(VX_TARGET_ARGS -DCMAKE_TOOLCHAIN_FILE=${VX_TOOLCHAIN_FILE} -DVX_WIN_PREFIX=${VX_PREFIX}
    -DCMAKE_PREFIX_PATH=${VX_PREFIX})
