# The desktop game stops with the reason when its start-up fails while its window is still being made: the
# half-made window and its GL worker are let go cleanly (no hang, no crash), nothing is drawn. The boot's
# problem is the one told, also where no window could open.
file(REMOVE_RECURSE ${TMP})
file(MAKE_DIRECTORY ${TMP}/resources)
file(WRITE ${TMP}/wait.play "wait 0.1\n")
set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{SDL_AUDIODRIVER} dummy)
set(ENV{XDG_CACHE_HOME} ${TMP}/cache)
include(${CMAKE_CURRENT_LIST_DIR}/../support/desktop_program_env.cmake)

# A tuning record that is not JSON.
file(WRITE ${TMP}/resources/Parameters.json "{\"cardFlipTime\": ")
execute_process(COMMAND ${GAME} --script ${TMP}/wait.play --data-dir ${TMP}/data --resources ${TMP}/resources
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT code EQUAL 1 OR NOT "${err}" MATCHES "wardrobe-pairs: Parameters not found: .*not valid JSON")
  message(FATAL_ERROR "exit code ${code}, expected 1 and the tuning record's problem\n${out}\n${err}")
endif()
if("${out}${err}" MATCHES "First frame drawn")
  message(FATAL_ERROR "a frame was drawn after a failed start-up\n${out}\n${err}")
endif()
