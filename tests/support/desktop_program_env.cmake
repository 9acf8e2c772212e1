# The environment for a test that runs the desktop game as a program under the sanitizers. Under the address
# checker the software GL driver leaves a few allocations behind when it is unloaded at exit (reported from an
# unknown module); under the thread checker the races inside its own threads are not ours. Our own code is
# checked on the same paths by the headless runs.
if("$ENV{ASAN_OPTIONS}" STREQUAL "")
  set(ENV{ASAN_OPTIONS} "detect_leaks=0")
else()
  set(ENV{ASAN_OPTIONS} "$ENV{ASAN_OPTIONS}:detect_leaks=0")
endif()
set(ENV{TSAN_OPTIONS} "$ENV{TSAN_OPTIONS} suppressions=${CMAKE_CURRENT_LIST_DIR}/software-gl.tsan.supp")
