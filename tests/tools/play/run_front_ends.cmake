# Runs SCRIPT through the headless tool and through the desktop game offscreen, each in a fresh data folder;
# both must exit with EXPECTED and, when SAYING is given, say it.
include(${CMAKE_CURRENT_LIST_DIR}/../../support/play_run.cmake)
play_window_flag(${SCRIPT} window_flag)

function(run_front_end label)
  execute_process(COMMAND ${ARGN} ${window_flag} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(label STREQUAL "desktop" AND "${err}" MATCHES "cannot open the game's window")
    message(STATUS "no OpenGL context here: ${err}")
    return()
  endif()
  expect_play_result(${label} "${code}" "${out}" "${err}")
endfunction()

file(REMOVE_RECURSE ${DATA})
run_front_end(cli ${CLI} play ${SCRIPT} --data-dir ${DATA}/cli --resources ${RESOURCES})
set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{SDL_AUDIODRIVER} dummy)
include(${CMAKE_CURRENT_LIST_DIR}/../../support/desktop_program_env.cmake)
run_front_end(desktop ${DESKTOP} --script ${SCRIPT} --data-dir ${DATA}/desktop --resources ${RESOURCES} --seed 1)
