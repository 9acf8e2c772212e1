# The simulation benchmark plays through the command-line tool's bots.
if(TARGET sim_bench)
  target_link_libraries(sim_bench PRIVATE wp_bots)
endif()
