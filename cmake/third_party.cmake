# The Windows and browser builds' libraries (cmake/third_party/), built from Debian's source
# packages once into a cache outside the tree and taken from there by every later configure:
#   $VONDRELIX_CACHE, else $XDG_CACHE_HOME/vondrelix, else ~/.cache/vondrelix
#     third-party-src/                  the unpacked sources (tools/debian-source.sh)
#     third-party-<target>-<key>/       the libraries; .complete, written last, lists the key's
#                                       inputs
#     third-party-<target>-<key>.work/  the build, kept after a failure for its build.log
#     third-party-src.lock, third-party-<target>.lock: held while fetching and building
# The key is a hash of the source packages' versions, the compiler and its packages, and the
# recipe files (cmake/third_party/'s shared ones and the target's, and the toolchain file); any
# change to them builds a new prefix beside the old one.
# Sets VX_CACHE_DIR and VX_THIRD_PARTY_PREFIX (for Windows VX_WIN_PREFIX too, and the DLLs are
# copied beside the programs). A Windows configure given VX_WIN_PREFIX uses that prefix.
if(WIN32)
  set(vx_target windows)
  # The toolchain's own packages.
  set(vx_toolchain_packages gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev googletest)
else()
  set(vx_target web)
  set(vx_toolchain_packages emscripten)
endif()
# The libraries, in the order cmake/third_party/ names their sources (VX_SOURCE_<NAME>), and the
# Linux packages whose Debian sources are cross-built.
set(vx_library_names ZLIB LIBPNG FREETYPE SDL2 SDL2_MIXER SDL2_TTF)
set(vx_library_packages zlib1g-dev libpng-dev libfreetype-dev libsdl2-dev libsdl2-mixer-dev
  libsdl2-ttf-dev)

# "source=version" of the Debian source package behind the binary package: the installed one's,
# else the archive's candidate.
function(vx_source_of package out)
  set(format "\${db:Status-Status} \${source:Package}=\${source:Version}")
  execute_process(COMMAND dpkg-query -W -f=${format} ${package} OUTPUT_VARIABLE line ERROR_QUIET)
  if(line MATCHES "^installed ([^ ]+=[^ ]+)$")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
    return()
  endif()
  execute_process(COMMAND apt-cache policy ${package} OUTPUT_VARIABLE policy ERROR_QUIET)
  if(NOT policy MATCHES "Candidate: ([^ \n]+)" OR CMAKE_MATCH_1 STREQUAL "(none)")
    message(FATAL_ERROR "No Debian package ${package} to take the source of (tools/deps.sh)")
  endif()
  set(version ${CMAKE_MATCH_1})
  execute_process(COMMAND apt-cache show ${package}=${version} OUTPUT_VARIABLE show ERROR_QUIET)
  set(source ${package})
  if(show MATCHES "\nSource: ([^ \n]+)")
    set(source ${CMAKE_MATCH_1})
  endif()
  set(${out} ${source}=${version} PARENT_SCOPE)
endfunction()

if(DEFINED ENV{VONDRELIX_CACHE})
  set(VX_CACHE_DIR $ENV{VONDRELIX_CACHE})
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(VX_CACHE_DIR $ENV{XDG_CACHE_HOME}/vondrelix)
else()
  set(VX_CACHE_DIR $ENV{HOME}/.cache/vondrelix)
endif()

function(vx_third_party)
  set(cache ${VX_CACHE_DIR})

  set(requests)
  set(key "target=${vx_target}\n")
  foreach(package IN LISTS vx_library_packages)
    vx_source_of(${package} request)
    list(APPEND requests ${request})
    string(APPEND key "${request}\n")
  endforeach()
  execute_process(COMMAND ${CMAKE_C_COMPILER} --version OUTPUT_VARIABLE compiler ERROR_QUIET)
  string(REGEX REPLACE "\n.*" "" compiler "${compiler}")
  string(APPEND key "compiler=${compiler}\n")
  foreach(package IN LISTS vx_toolchain_packages)
    execute_process(COMMAND dpkg-query -W "-f=\${Version}" ${package} OUTPUT_VARIABLE version
      ERROR_QUIET)
    if(NOT version)
      set(version none)
    endif()
    string(APPEND key "${package}=${version}\n")
  endforeach()
  # The recipe: the project, this target's options and the toolchain file its compiles take.
  # This file only runs it.
  set(recipe ${PROJECT_SOURCE_DIR}/cmake/third_party)
  file(GLOB_RECURSE files ${recipe}/CMakeLists.txt)
  list(SORT files)
  foreach(file IN LISTS files ITEMS ${recipe}/${vx_target}.cmake ${CMAKE_TOOLCHAIN_FILE})
    file(SHA256 ${file} hash)
    # Named inside the tree relative to it, so that every clone has the same key.
    set(name ${file})
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${file} NORMALIZE inside)
    if(inside)
      file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${file})
    endif()
    string(APPEND key "recipe ${name}=${hash}\n")
  endforeach()
  string(SHA256 hash "${key}")
  string(SUBSTRING ${hash} 0 16 hash)
  set(prefix ${cache}/third-party-${vx_target}-${hash})

  if(NOT EXISTS ${prefix}/.complete)
    file(MAKE_DIRECTORY ${cache})
    # Another configure may be building this target's libraries: wait for it, then take its
    # work if it built this prefix.
    file(LOCK ${cache}/third-party-${vx_target}.lock GUARD FUNCTION TIMEOUT 7200)
  endif()
  if(EXISTS ${prefix}/.complete)
    message(STATUS "Libraries from the cache: ${prefix}")
  else()
    string(STRIP "${key}" shown)
    string(REPLACE "\n" "\n  " shown "  ${shown}")
    message(STATUS "Building the libraries into ${prefix}, for:\n${shown}")
    set(work ${prefix}.work)
    set(log ${work}/build.log)
    file(REMOVE_RECURSE ${prefix} ${work})
    file(MAKE_DIRECTORY ${work})

    file(LOCK ${cache}/third-party-src.lock GUARD FUNCTION TIMEOUT 3600)
    execute_process(COMMAND sh ${PROJECT_SOURCE_DIR}/tools/debian-source.sh
      ${cache}/third-party-src ${requests}
      OUTPUT_VARIABLE sources OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_FILE ${work}/sources.log
      RESULT_VARIABLE status)
    file(LOCK ${cache}/third-party-src.lock RELEASE)
    if(NOT status EQUAL 0)
      file(READ ${work}/sources.log why)
      message(FATAL_ERROR "Fetching the Debian sources failed:\n${why}(log: ${work}/sources.log)")
    endif()
    set(args)
    string(REPLACE "\n" ";" sources "${sources}")
    foreach(name line IN ZIP_LISTS vx_library_names sources)
      string(REGEX REPLACE " [^ ]*$" "" folder "${line}")
      list(APPEND args -DVX_SOURCE_${name}=${folder})
      message(STATUS "  unpacked ${line}")
    endforeach()

    if(DEFINED ENV{CMAKE_BUILD_PARALLEL_LEVEL})
      set(jobs $ENV{CMAKE_BUILD_PARALLEL_LEVEL})
    else()
      execute_process(COMMAND nproc OUTPUT_VARIABLE jobs OUTPUT_STRIP_TRAILING_WHITESPACE)
    endif()
    string(TIMESTAMP started %s)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR}/cmake/third_party -B ${work}/build
              -G ${CMAKE_GENERATOR} -DVX_TARGET=${vx_target}
              -DVX_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DVX_PREFIX=${prefix} ${args}
      OUTPUT_FILE ${log} ERROR_FILE ${log} RESULT_VARIABLE status)
    if(status EQUAL 0)
      execute_process(COMMAND ${CMAKE_COMMAND} --build ${work}/build --parallel ${jobs}
        OUTPUT_FILE ${work}/make.log ERROR_FILE ${work}/make.log RESULT_VARIABLE status)
      file(READ ${work}/make.log made)
      file(APPEND ${log} "${made}")
      file(REMOVE ${work}/make.log)
    endif()
    if(NOT status EQUAL 0)
      execute_process(COMMAND tail -n 40 ${log} OUTPUT_VARIABLE tail)
      message(FATAL_ERROR "${tail}\nBuilding the libraries failed (log: ${log})")
    endif()
    string(TIMESTAMP finished %s)
    math(EXPR seconds "${finished} - ${started}")
    file(WRITE ${prefix}/.complete "${key}")
    file(REMOVE_RECURSE ${work})
    message(STATUS "Built the libraries in ${seconds} s")
  endif()
  set(VX_THIRD_PARTY_PREFIX ${prefix} PARENT_SCOPE)
endfunction()

if(WIN32 AND VX_WIN_PREFIX)
  set(VX_THIRD_PARTY_PREFIX ${VX_WIN_PREFIX})
else()
  vx_third_party()
endif()
# A new prefix (a new key) in a build folder made with another: what pkg-config and the find_
# calls found in the other is looked for again.
set(stale ${VX_CACHE_DIR}/third-party-${vx_target}-)
if(DEFINED CACHE{VX_THIRD_PARTY_PREFIX} AND NOT $CACHE{VX_THIRD_PARTY_PREFIX} STREQUAL
   VX_THIRD_PARTY_PREFIX)
  set(stale $CACHE{VX_THIRD_PARTY_PREFIX})
endif()
get_cmake_property(names CACHE_VARIABLES)
set(found_again FALSE)
foreach(name IN LISTS names)
  string(FIND "$CACHE{${name}}" "${stale}" at)
  string(FIND "$CACHE{${name}}" "${VX_THIRD_PARTY_PREFIX}" here)
  if(NOT at EQUAL -1 AND here EQUAL -1)
    unset(${name} CACHE)
    set(found_again TRUE)
  endif()
endforeach()
if(found_again)
  message(STATUS "Libraries of another prefix forgotten, to be found in ${VX_THIRD_PARTY_PREFIX}")
  foreach(name IN LISTS names)
    if(name MATCHES "^__pkg_config_checked_")
      unset(${name} CACHE)
    endif()
  endforeach()
endif()
set(VX_THIRD_PARTY_PREFIX ${VX_THIRD_PARTY_PREFIX} CACHE INTERNAL "The libraries' prefix")
# First: emscripten's sysroot has an SDL2 of its own, whose port it would fetch.
list(PREPEND CMAKE_FIND_ROOT_PATH ${VX_THIRD_PARTY_PREFIX})
if(WIN32)
  # try_compile projects get the prefix through the toolchain file.
  set(VX_WIN_PREFIX ${VX_THIRD_PARTY_PREFIX})
  # pkg-config sees only the Windows libraries, never the build machine's.
  set(ENV{PKG_CONFIG_LIBDIR} ${VX_THIRD_PARTY_PREFIX}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
  # The runner and the test programs find their DLLs beside them, as the game does.
  set(dlls)
  foreach(dll SDL2.dll SDL2_mixer.dll SDL2_ttf.dll)
    list(APPEND dlls ${VX_THIRD_PARTY_PREFIX}/bin/${dll})
  endforeach()
  file(COPY ${dlls} DESTINATION ${CMAKE_BINARY_DIR}/bin)
endif()
