# Windows builds (preset windows): SDL's pkg-config data are written for programs whose main()
# SDL2main wraps, and make every program a window program. Here each program keeps its own plain
# main(), and only the game is a window program (WIN32_EXECUTABLE); the runner and the tests stay
# console programs whose output the shell sees.
foreach(target PkgConfig::SDL2 PkgConfig::SDL2_MIXER PkgConfig::SDL2_TTF)
  get_target_property(options ${target} INTERFACE_COMPILE_OPTIONS)
  if(options)
    list(REMOVE_ITEM options -Dmain=SDL_main)
    set_target_properties(${target} PROPERTIES INTERFACE_COMPILE_OPTIONS "${options}")
  endif()
  get_target_property(options ${target} INTERFACE_LINK_OPTIONS)
  if(options)
    list(REMOVE_ITEM options -mwindows)
    set_target_properties(${target} PROPERTIES INTERFACE_LINK_OPTIONS "${options}")
  endif()
  get_target_property(libraries ${target} INTERFACE_LINK_LIBRARIES)
  list(FILTER libraries EXCLUDE REGEX "SDL2main|mingw32$")
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${libraries}")
  target_compile_definitions(${target} INTERFACE SDL_MAIN_HANDLED)
endforeach()

# The same sources give the same program: no link time in the executables' headers (MinGW's
# linker puts one in unless told), and no build path in them.
add_link_options(-Wl,--no-insert-timestamp)
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)

# The game's icon, manifest and version resource (data/windows/vondrelix.rc.in). The icon is made
# at build time by icoutils' icotool from the asset tool's PNGs: every size Windows asks for, 32
# bits with alpha, the 256-pixel one kept as PNG as Windows Vista and later read it.
find_program(VX_ICOTOOL icotool)
if(NOT VX_ICOTOOL)
  message(FATAL_ERROR "icotool not found: install icoutils (tools/windows.sh deps)")
endif()
set(VX_ICON_SIZES 16 24 32 48 64 128 256)
set(VX_COMPANY "The Vondrelix developers")
set(VX_DESCRIPTION "Vondrelix, an arcade game")
set(VX_COPYRIGHT "Copyright (c) 2026 The Vondrelix developers, MIT licence")

function(vx_windows_resources target)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/resources)
  set(png_dir ${PROJECT_SOURCE_DIR}/assets/icon/png)
  set(pngs)
  set(icon_args)
  foreach(size IN LISTS VX_ICON_SIZES)
    set(png ${png_dir}/vondrelix-${size}.png)
    list(APPEND pngs ${png})
    if(size EQUAL 256)
      list(APPEND icon_args --raw=${png})
    else()
      list(APPEND icon_args ${png})
    endif()
  endforeach()
  set(VX_ICO ${out}/vondrelix.ico)
  add_custom_command(OUTPUT ${VX_ICO}
    COMMAND ${VX_ICOTOOL} --create --bit-depth=32 --output=${VX_ICO} ${icon_args}
    DEPENDS ${pngs}
    COMMENT "Making the icon from the asset tool's PNGs"
    VERBATIM)
  set(VX_VERSION_QUAD "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
  set(VX_VERSION_COMMAS
    "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
  set(VX_MANIFEST ${out}/vondrelix.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/data/windows/vondrelix.manifest.in ${VX_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/data/windows/vondrelix.rc.in ${out}/vondrelix.rc @ONLY)
  # windres reads the files the script names, which CMake cannot see in it.
  set_source_files_properties(${out}/vondrelix.rc PROPERTIES
    OBJECT_DEPENDS "${VX_ICO};${VX_MANIFEST}")
  target_sources(${target} PRIVATE ${out}/vondrelix.rc ${VX_ICO})
endfunction()
