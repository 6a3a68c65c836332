# Run by CPack on its staging folder before the package is made: strips the game as Debian's
# dh_strip does, so the package holds no symbols and no compiler notes (.comment, .note).
file(GLOB_RECURSE vx_staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(file IN LISTS vx_staged)
  file(READ "${file}" vx_magic LIMIT 4 HEX)
  if(vx_magic STREQUAL "7f454c46")
    execute_process(COMMAND strip --remove-section=.comment --remove-section=.note
      --strip-unneeded "${file}" COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
