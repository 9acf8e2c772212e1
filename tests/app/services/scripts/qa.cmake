# For the checks files beside the scripts: run(EXPECTED PATTERN ARGS...) runs the tool with ARGS and fails
# unless it exits with EXPECTED and what it says matches PATTERN; its output is left in `last_out`.
function(run expected pattern)
  execute_process(COMMAND ${CLI} ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL expected)
    message(FATAL_ERROR "${ARGN}: exit code ${code}, expected ${expected}\n${out}\n${err}")
  endif()
  if(NOT "${out}${err}" MATCHES "${pattern}")
    message(FATAL_ERROR "${ARGN}: output does not match '${pattern}'\n${out}\n${err}")
  endif()
  set(last_out "${out}" PARENT_SCOPE)
endfunction()

# Fails unless `text` has `count` lines.
function(expect_lines text count what)
  string(REGEX MATCHALL "\n" lines "${text}")
  list(LENGTH lines n)
  if(NOT n EQUAL count)
    message(FATAL_ERROR "${count} ${what} expected, got ${n}\n${text}")
  endif()
endfunction()
