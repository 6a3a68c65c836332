# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the POSIX-thread flavour, whose
# libstdc++ has std::thread). VX_WIN_PREFIX (or the environment's VX_WIN_PREFIX) is the folder
# of the SDL libraries: cmake/third_party.cmake sets it to the one it builds in the cache, unless
# it is given. The libraries' own builds (cmake/third_party/) take this file too.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VX_MINGW_TRIPLET x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${VX_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VX_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VX_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${VX_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${VX_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT VX_WIN_PREFIX AND DEFINED ENV{VX_WIN_PREFIX})
  set(VX_WIN_PREFIX $ENV{VX_WIN_PREFIX})
endif()
# try_compile projects load this file again; they get the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VX_WIN_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${VX_MINGW_TRIPLET} ${VX_WIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
if(VX_WIN_PREFIX)
  # pkg-config sees only the Windows libraries, never the build machine's.
  set(ENV{PKG_CONFIG_LIBDIR} ${VX_WIN_PREFIX}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
endif()

# The compiler's own run-time (libgcc, libstdc++, winpthread) goes into each binary, so the
# program needs no MinGW DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# Test programs run through Wine: its 64-bit loader itself, which Debian's wine wrapper would
# first ask about a 32-bit Wine that nothing here needs.
find_program(VX_WINE_LOADER NAMES wine64 wine PATHS /usr/lib/wine)
if(VX_WINE_LOADER)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VX_WINE_LOADER})
endif()
