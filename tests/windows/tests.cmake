# The Windows tests under Wine (and Xvfb, for the program's window), all labelled windows; run
# after cpack has made the zip and the installer (tools/windows.sh build). Each copies the Wine
# prefix the fixture makes once in this build folder.
set(vx_win_dir ${CMAKE_CURRENT_SOURCE_DIR}/windows)
set(vx_wine_prefix ${CMAKE_CURRENT_BINARY_DIR}/wine-prefix)
set(vx_zip ${CMAKE_BINARY_DIR}/vondrelix-${PROJECT_VERSION}-win64.zip)
set(vx_setup ${CMAKE_BINARY_DIR}/vondrelix-${PROJECT_VERSION}-setup.exe)
set(vx_runner $<TARGET_FILE:vondrelix-replay>)

add_test(NAME windows.wine_prefix COMMAND sh ${vx_win_dir}/wine_prefix.sh ${vx_wine_prefix})
set_tests_properties(windows.wine_prefix PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
# The Linux runner of the same tree (CMake preset "runner"), to hold the Windows one against.
add_test(NAME windows.linux_runner
  COMMAND sh -c "cmake --preset runner >/dev/null && cmake --build --preset runner -j$(nproc)"
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(windows.linux_runner PROPERTIES FIXTURES_SETUP linux_runner TIMEOUT 900)

add_test(NAME windows.same_game_as_linux
  COMMAND bash ${vx_win_dir}/same_game_test.sh ${vx_runner}
          ${CMAKE_SOURCE_DIR}/build/runner/bin/vondrelix-replay
          ${CMAKE_CURRENT_SOURCE_DIR}/tools/adversarial.keys ${vx_wine_prefix})
set_tests_properties(windows.same_game_as_linux PROPERTIES
  FIXTURES_REQUIRED "wine;linux_runner" TIMEOUT 600)
# The real Linux game's recorded replays: the Windows runner plays them to the Linux runner's
# traces and last frames.
add_test(NAME windows.replays_recorded_on_linux
  COMMAND bash ${vx_win_dir}/recorded_test.sh ${vx_runner}
          ${CMAKE_SOURCE_DIR}/build/runner/bin/vondrelix-replay
          ${CMAKE_CURRENT_SOURCE_DIR}/tools/recorded ${vx_wine_prefix})
set_tests_properties(windows.replays_recorded_on_linux PROPERTIES
  FIXTURES_REQUIRED "wine;linux_runner" TIMEOUT 300)
foreach(case play non-ascii scaled-desktop no-sounds)
  add_test(NAME windows.zip_${case}
    COMMAND bash ${vx_win_dir}/zip_test.sh ${case} ${vx_zip} ${vx_runner} ${vx_wine_prefix})
  list(APPEND vx_win_program_tests windows.zip_${case})
endforeach()
add_test(NAME windows.installer
  COMMAND bash ${vx_win_dir}/installer_test.sh ${vx_setup} ${vx_runner} ${PROJECT_VERSION}
          ${vx_wine_prefix})
list(APPEND vx_win_program_tests windows.installer)
# The runner's errors in the Windows user's language, from the catalogues beside it; the game's
# in the settings file's language over it.
add_test(NAME windows.language COMMAND bash ${vx_win_dir}/language_test.sh ${vx_runner}
  ${vx_wine_prefix} $<TARGET_FILE:vondrelix>)
list(APPEND vx_win_program_tests windows.language)
# Each under an X server and a Wine server of its own, so they may run side by side.
set_tests_properties(${vx_win_program_tests} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 400)
add_test(NAME windows.resources
  COMMAND sh ${vx_win_dir}/resources_test.sh ${vx_zip} ${PROJECT_VERSION})
# Packed again, the same bytes.
add_test(NAME windows.reproducible
  COMMAND sh ${vx_win_dir}/reproducible_test.sh ${CMAKE_BINARY_DIR} ${vx_zip} ${vx_setup})
set_tests_properties(windows.reproducible PROPERTIES TIMEOUT 300)
set_tests_properties(windows.wine_prefix windows.linux_runner windows.same_game_as_linux
  windows.replays_recorded_on_linux ${vx_win_program_tests} windows.resources windows.reproducible PROPERTIES LABELS windows
  SKIP_RETURN_CODE 77)
