# The web build's dependencies. Under the Emscripten toolchain the host's CMake packages are not found (and
# the host's /usr/include must never be on the command line: it brings the host's C library), so the targets
# the rest of the build links to are defined here: header-only libraries through a folder of links to their
# Debian headers, SQLite from its amalgamation (fetched by `scripts/setup --web`), threads as nothing, since
# the web build runs on one thread.

set(WP_WEB_INCLUDE "${CMAKE_BINARY_DIR}/system-include")
file(MAKE_DIRECTORY "${WP_WEB_INCLUDE}")
foreach(dir nlohmann CLI stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/setup --web")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${WP_WEB_INCLUDE}/${dir}" SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${WP_WEB_INCLUDE}")
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE "${WP_WEB_INCLUDE}")
add_library(wp_stb INTERFACE)
# As Debian's stb.pc gives them: both <stb/stb_truetype.h> and <stb_image_write.h>.
target_include_directories(wp_stb SYSTEM INTERFACE "${WP_WEB_INCLUDE}" "${WP_WEB_INCLUDE}/stb")
add_library(Threads::Threads INTERFACE IMPORTED)

set(WP_SQLITE_DIR "${CMAKE_SOURCE_DIR}/build/deps/sqlite" CACHE PATH "Folder of sqlite3.c and sqlite3.h")
if(NOT EXISTS "${WP_SQLITE_DIR}/sqlite3.c")
  message(FATAL_ERROR "${WP_SQLITE_DIR}/sqlite3.c is missing: run scripts/setup --web")
endif()
enable_language(C)
add_library(wp_sqlite3 STATIC "${WP_SQLITE_DIR}/sqlite3.c")
target_include_directories(wp_sqlite3 SYSTEM PUBLIC "${WP_SQLITE_DIR}")
# One thread and no loadable extensions in a page; the database lives in the page's in-memory file system,
# which IndexedDB keeps.
target_compile_definitions(wp_sqlite3 PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
                                              SQLITE_DEFAULT_LOCKING_MODE=1 SQLITE_DQS=0)
target_compile_options(wp_sqlite3 PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS wp_sqlite3)
