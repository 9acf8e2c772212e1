# Problems met while the game starts reach the player on standard error, and the first state dump.
file(REMOVE_RECURSE ${TMP})
file(MAKE_DIRECTORY ${TMP})
file(WRITE ${TMP}/dump.play "dump\n")

function(run expected)
  execute_process(COMMAND ${CLI} ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL expected)
    message(FATAL_ERROR "${ARGN}: exit code ${code}, expected ${expected}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()
function(expect_match what text pattern)
  if(NOT "${text}" MATCHES "${pattern}")
    message(FATAL_ERROR "${what} does not match '${pattern}':\n${text}")
  endif()
endfunction()

# A tuning record that is not JSON: the reason, not only that it is missing.
file(MAKE_DIRECTORY ${TMP}/resources)
file(WRITE ${TMP}/resources/Parameters.json "{\"cardFlipTime\": ")
run(1 play ${TMP}/dump.play --data-dir ${TMP}/tuning --resources ${TMP}/resources)
expect_match("stderr" "${err}" "Parameters not found: .*not valid JSON")

# An analytics database that cannot be opened: the game plays on, and says so.
file(MAKE_DIRECTORY ${TMP}/analytics/analytics.db)
run(0 play ${TMP}/dump.play --data-dir ${TMP}/analytics --resources ${RESOURCES})
expect_match("stderr" "${err}" "analytics: cannot open")
expect_match("the first dump" "${out}" "\"log\":\\[[^]]*analytics: cannot open")
