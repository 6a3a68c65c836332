# What the emscripten build of the libraries does differently: everything static, at -O2, FreeType
# with zlib (no port of it in Debian's frozen emscripten cache), and SDL without threads: the page
# runs everything on its one thread.
set(VX_SHARED OFF)
set(VX_INSTALL_STRIP "")
set(VX_ZLIB_DEFINITIONS HAVE_UNISTD_H)
set(VX_FREETYPE_ZLIB -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY=${VX_PREFIX}/lib/libz.a
    -DZLIB_INCLUDE_DIR=${VX_PREFIX}/include)
set(VX_SDL_OPTIONS -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF)
# SDL_ttf is pointed at the static FreeType in the prefix.
set(VX_SDL2_TTF_OPTIONS -DFREETYPE_LIBRARY=${VX_PREFIX}/lib/libfreetype.a
    -DFREETYPE_INCLUDE_DIRS=${VX_PREFIX}/include/freetype2)
set(VX_GOOGLETEST "")
set(VX_TARGET_ARGS -DCMAKE_TOOLCHAIN_FILE=${VX_TOOLCHAIN_FILE} -DCMAKE_C_FLAGS=-O2
    -DCMAKE_FIND_ROOT_PATH=${VX_PREFIX})
