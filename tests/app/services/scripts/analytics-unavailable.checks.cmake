# Nothing was recorded while the analytics service was unavailable.
include(${CMAKE_CURRENT_LIST_DIR}/qa.cmake)
run(0 "^$" events --data-dir ${DATA})
