# CPack's times for the same bytes from the same sources. Included by the project's CPack config
# (CPACK_VX_CHANGELOG names debian/changelog): SOURCE_DATE_EPOCH, else the latest changelog
# entry's date, for the tools CPack runs (strip writes it into a Windows program's header).
# Run as a pre-build script (not vx_epoch_only): every staged file and folder gets that time,
# which the zip and the installer keep.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  file(STRINGS ${CPACK_VX_CHANGELOG} vx_signed REGEX "^ -- .*  [A-Z][a-z][a-z], ")
  list(GET vx_signed 0 vx_signed)
  string(REGEX REPLACE "^ -- .*  ([A-Z][a-z][a-z], .*)$" "\\1" vx_date "${vx_signed}")
  execute_process(COMMAND date -u -d "${vx_date}" +%s OUTPUT_VARIABLE vx_epoch
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(ENV{SOURCE_DATE_EPOCH} ${vx_epoch})
endif()
if(NOT vx_epoch_only AND IS_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}")
  file(GLOB_RECURSE vx_staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
  list(APPEND vx_staged "${CPACK_TEMPORARY_DIRECTORY}")
  execute_process(COMMAND touch -h -d @$ENV{SOURCE_DATE_EPOCH} ${vx_staged}
    COMMAND_ERROR_IS_FATAL ANY)
endif()
