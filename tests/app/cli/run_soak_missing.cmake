# Runs `soak` against a folder without Parameters.json, with TMP as the temporary folder: it must fail with
# the reason and leave TMP as empty as it found it.
file(REMOVE_RECURSE ${TMP})
file(MAKE_DIRECTORY ${TMP}/no-resources)
set(ENV{TMPDIR} ${TMP})
execute_process(COMMAND ${CLI} soak --attempts 1 --resources ${TMP}/no-resources
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 1 OR NOT "${out}${err}" MATCHES "Parameters not found")
  message(FATAL_ERROR "exit code ${code}, expected 1 and 'Parameters not found'\n${out}\n${err}")
endif()
file(GLOB left ${TMP}/wardrobe-pairs-soak-*)
if(left)
  message(FATAL_ERROR "soak left its folder behind: ${left}")
endif()
