# Every play script under tests/ (tests/.../AREA/scripts/NAME.play) is the test "play.AREA.NAME": the
# command-line tool plays it in a fresh data folder, as a player would run it. Beside the script:
#   - its first line may read `# exit code N` or `# exit code N, saying "TEXT"` (else it must pass, code 0);
#   - one of its first three lines may read `# window WxH`: the game is laid out for that window;
#   - NAME.save.json is the save file the game starts from;
#   - NAME.checks.cmake runs afterwards with CLI and DATA set (the QA commands on what the script left).
set(WP_PLAY_RUNNER ${CMAKE_CURRENT_LIST_DIR}/run_play.cmake)
# The tool that plays them and the folder searched: the native tool under tests/, unless the includer says
# otherwise (the web build plays the same scripts with its WebAssembly tool under node).
if(NOT DEFINED WP_PLAY_CLI)
  set(WP_PLAY_CLI $<TARGET_FILE:wardrobe-pairs-cli>)
endif()
if(NOT DEFINED WP_PLAY_SCRIPT_ROOT)
  set(WP_PLAY_SCRIPT_ROOT ${CMAKE_CURRENT_SOURCE_DIR})
endif()

# The exit code and the message a script expects of itself, from its first line.
function(wp_play_expectation script code_var saying_var)
  file(STRINGS ${script} first LIMIT_COUNT 1)
  set(code 0)
  set(saying "")
  if(first MATCHES "^# exit code ([0-9]+)(, saying \"([^\"]*)\")?")
    set(code ${CMAKE_MATCH_1})
    set(saying "${CMAKE_MATCH_3}")
  endif()
  set(${code_var} ${code} PARENT_SCOPE)
  set(${saying_var} "${saying}" PARENT_SCOPE)
endfunction()

function(wp_play_script script)
  get_filename_component(name ${script} NAME_WE)
  get_filename_component(folder ${script} DIRECTORY)
  get_filename_component(area ${folder} DIRECTORY)
  get_filename_component(area ${area} NAME)
  wp_play_expectation(${script} code saying)
  set(test play.${area}.${name})
  add_test(NAME ${test}
           COMMAND ${CMAKE_COMMAND} -DCLI=${WP_PLAY_CLI} -DSCRIPT=${script}
                   -DEXPECTED=${code} "-DSAYING=${saying}" -DDATA=${CMAKE_CURRENT_BINARY_DIR}/play-data/${test}
                   -DRESOURCES=${WP_RESOURCES_DIR} -P ${WP_PLAY_RUNNER})
endfunction()

if(TARGET wardrobe-pairs-cli)
  file(GLOB_RECURSE WP_PLAY_SCRIPTS CONFIGURE_DEPENDS ${WP_PLAY_SCRIPT_ROOT}/*.play)
  foreach(script ${WP_PLAY_SCRIPTS})
    if(script MATCHES "/scripts/[^/]+$")
      wp_play_script(${script})
    endif()
  endforeach()
endif()
