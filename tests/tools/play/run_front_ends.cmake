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
# Under the address checker the software GL driver leaves a few allocations behind when it is unloaded at
# exit (reported from an unknown module). Our own code is leak-checked on the same script by the headless run.
if("$ENV{ASAN_OPTIONS}" STREQUAL "")
  set(ENV{ASAN_OPTIONS} "detect_leaks=0")
else()
  set(ENV{ASAN_OPTIONS} "$ENV{ASAN_OPTIONS}:detect_leaks=0")
endif()
# Under the thread checker, the races inside the software GL driver's own threads are not ours.
get_filename_component(suppressions ${CMAKE_CURRENT_LIST_DIR}/../../support/software-gl.tsan.supp ABSOLUTE)
set(ENV{TSAN_OPTIONS} "$ENV{TSAN_OPTIONS} suppressions=${suppressions}")
run_front_end(desktop ${DESKTOP} --script ${SCRIPT} --data-dir ${DATA}/desktop --resources ${RESOURCES} --seed 1)
