# The simulation benchmark plays through the command-line tool's bots.
if(TARGET sim_bench)
  target_link_libraries(sim_bench PRIVATE wp_bots)
endif()
# The render benchmark draws the game's screens in an offscreen window beside a minimal GL peer.
if(TARGET render_bench)
  if(TARGET wp_desktop AND TARGET wp_play)
    pkg_check_modules(WP_RENDER_BENCH_GL IMPORTED_TARGET epoxy)
    target_link_libraries(render_bench PRIVATE wp_desktop wp_play PkgConfig::WP_RENDER_BENCH_GL)
  else()
    set_target_properties(render_bench PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
endif()
