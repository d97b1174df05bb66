# Writes the version source at every build, touching it only when the text changes:
#   cmake -DSOURCE_DIR=... -DVERSION=... -DOUTPUT=... -P version.cmake
# The commit comes from git when the sources are a checkout (with "-dirty" for
# uncommitted changes to tracked files); a source archive gives the version alone.
set(VERSION_TEXT "${VERSION}")
find_program(GIT git)
if(GIT)
  # Only the sources' own checkout counts, not one that an unpacked archive happens to sit in.
  execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --show-toplevel OUTPUT_VARIABLE top
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --short=12 HEAD OUTPUT_VARIABLE commit
                  RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  file(REAL_PATH "${SOURCE_DIR}" source_dir)
  if(top)
    file(REAL_PATH "${top}" top)
  endif()
  if(status EQUAL 0 AND commit AND top STREQUAL source_dir)
    execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} status --porcelain --untracked-files=no
                    OUTPUT_VARIABLE changes ERROR_QUIET)
    if(changes)
      string(APPEND commit "-dirty")
    endif()
    set(VERSION_TEXT "${VERSION} (commit ${commit})")
  endif()
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/Version.cpp.in ${OUTPUT} @ONLY)
