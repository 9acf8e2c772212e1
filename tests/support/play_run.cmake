# For the scripts that run play scripts (cmake -P): what a script asks of its run, and the one check of the
# result that every front end's run must pass.

# `var` becomes `--window WxH` when one of SCRIPT's first lines reads `# window WxH`, else nothing.
function(play_window_flag script var)
  set(flag "")
  file(STRINGS ${script} head LIMIT_COUNT 3)
  foreach(line IN LISTS head)
    if(line MATCHES "^# window ([0-9]+x[0-9]+)")
      set(flag --window ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(${var} ${flag} PARENT_SCOPE)
endfunction()

# Fails unless `code` is EXPECTED and, when SAYING is given, `out` or `err` says it.
function(expect_play_result label code out err)
  if(NOT code EQUAL EXPECTED)
    message(FATAL_ERROR "${label}: exit code ${code}, expected ${EXPECTED}\n${out}\n${err}")
  endif()
  if(NOT SAYING STREQUAL "" AND NOT "${out}${err}" MATCHES "${SAYING}")
    message(FATAL_ERROR "${label}: did not say '${SAYING}'\n${out}\n${err}")
  endif()
  message(STATUS "${label}: exit code ${code} as expected\n${err}")
endfunction()
