# Plays level 1 on the desktop game offscreen with SDL's disk audio driver writing what is heard to a file, the
# music off, then has CHECKER find the sound at the tap and at the completion in it.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
file(WRITE ${DATA}/settings.json "{\"music\": false}\n")
set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{SDL_AUDIODRIVER} disk)
set(ENV{SDL_DISKAUDIOFILE} ${DATA}/heard.raw)
set(ENV{LP_NUM_THREADS} 0)
include(${CMAKE_CURRENT_LIST_DIR}/../../support/desktop_program_env.cmake)
execute_process(COMMAND ${GAME} --data-dir ${DATA} --resources ${RESOURCES} --seed 1 --audio --script ${SCRIPT}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the game ended with ${code}:\n${out}\n${err}")
endif()
execute_process(COMMAND ${CHECKER} ${DATA}/heard.raw ${RESOURCES}/Parameters.json
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the recording does not hold the sounds of the level")
endif()
