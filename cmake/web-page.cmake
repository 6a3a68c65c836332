# The browser page, whole, from the linked game in BIN into OUT: the game's three files, the page
# with its build, the manifest, the icons from the asset tool's PNGs in ICONS, and the service
# worker that keeps them; the page's catalogues (po/page_catalogues.sh) go into the page. The
# build is a sum over every file, so any change makes a new one. With ZIP, the page also goes into
# that zip, index.html at its root, to upload to a games site (web-zip.py, run by PYTHON, makes it
# the same bytes each time).
#   cmake -DBIN=... -DOUT=... -DWEB=platform/web -DICONS=assets/icon/png -DCATALOGUES=...
#         [-DZIP=vondrelix-VERSION-web.zip -DCHANGELOG=debian/changelog -DPYTHON=python3]
#         -P web-page.cmake
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
file(COPY ${BIN}/index.js ${BIN}/index.wasm ${BIN}/index.data ${WEB}/manifest.webmanifest
     DESTINATION ${OUT})
set(files index.js index.wasm index.data manifest.webmanifest)
foreach(size 48 128 256)
  file(COPY_FILE ${ICONS}/vondrelix-${size}.png ${OUT}/icon-${size}.png)
  list(APPEND files icon-${size}.png)
endforeach()

file(READ ${BIN}/index.html html)
# The catalogues the build made; a page remade without them (a test's) speaks English alone.
set(catalogues "{}")
if(CATALOGUES)
  file(READ ${CATALOGUES} catalogues)
endif()
string(REPLACE "@VX_PAGE_CATALOGUES@" "${catalogues}" html "${html}")
string(SHA256 sums "${html}")
foreach(name IN LISTS files)
  file(SHA256 ${OUT}/${name} sum)
  string(APPEND sums ${sum})
endforeach()
string(SHA256 build "${sums}")
string(SUBSTRING ${build} 0 16 build)
string(REPLACE "@VX_BUILD@" ${build} html "${html}")
file(WRITE ${OUT}/index.html "${html}")

set(listed "")
foreach(name IN LISTS files ITEMS index.html)
  file(SHA256 ${OUT}/${name} sum)
  if(listed)
    string(APPEND listed ",\n")
  endif()
  string(APPEND listed "  '${name}': '${sum}'")
endforeach()
file(READ ${WEB}/sw.js worker)
string(REPLACE "@VX_BUILD@" ${build} worker "${worker}")
string(REPLACE "@VX_PAGE_FILES@" "${listed}" worker "${worker}")
file(WRITE ${OUT}/sw.js "${worker}")
message(STATUS "The page, build ${build}: ${OUT}")

if(ZIP)
  execute_process(COMMAND ${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/web-zip.py ${ZIP} ${CHANGELOG} ${OUT}
                          ${files} index.html sw.js
    COMMAND_ERROR_IS_FATAL ANY)
  message(STATUS "The page to upload: ${ZIP}")
endif()
