# SQLite 3 as the target SQLite::SQLite3, on both targets.
#
# Linux: Debian's libsqlite3-dev, through find_package.  Windows (i686):
# Debian ships no mingw build of SQLite, so the amalgamation that
# scripts/fetch-sqlite-source.sh generates from Debian's source package is
# compiled into a static library of this build under the same name.
#
# A directory that links SQLite::SQLite3 calls vexa_use_sqlite() first.

set(VEXA_SQLITE_SOURCE_DIR "${CMAKE_SOURCE_DIR}/build-deps/sqlite/amalgamation"
    CACHE PATH "Folder of the SQLite amalgamation (sqlite3.c, sqlite3.h) of the Windows build")

# The SQLite features the trading database relies on, as in Debian's
# build on Linux: serialized use from several threads (connections are
# opened with SQLITE_OPEN_FULLMUTEX) and the SQL math functions; no
# loadable extensions.  File names are plain paths (no URI names).
set(VEXA_SQLITE_DEFINITIONS
  SQLITE_THREADSAFE=1
  SQLITE_OMIT_LOAD_EXTENSION
  SQLITE_ENABLE_MATH_FUNCTIONS
)

function(vexa_add_sqlite_amalgamation)
  set(dir "${VEXA_SQLITE_SOURCE_DIR}")
  if(NOT EXISTS "${dir}/sqlite3.c" OR NOT EXISTS "${dir}/sqlite3.h")
    message(FATAL_ERROR
      "The Windows build compiles SQLite from its amalgamation, which is not in "
      "'${dir}' (VEXA_SQLITE_SOURCE_DIR): run scripts/fetch-sqlite-source.sh, which "
      "makes it from Debian's source package, or set VEXA_SQLITE_SOURCE_DIR to the "
      "folder holding sqlite3.c and sqlite3.h")
  endif()
  add_library(vexa_sqlite3 STATIC "${dir}/sqlite3.c")
  # Third-party code: none of the project's warnings or its character set
  # (the options the target starts with), no warnings of its own.
  set_property(TARGET vexa_sqlite3 PROPERTY COMPILE_OPTIONS -w)
  target_compile_definitions(vexa_sqlite3 PRIVATE ${VEXA_SQLITE_DEFINITIONS})
  set_property(TARGET vexa_sqlite3 PROPERTY C_VISIBILITY_PRESET hidden)
  target_include_directories(vexa_sqlite3 SYSTEM INTERFACE "${dir}")
  add_library(SQLite::SQLite3 ALIAS vexa_sqlite3)
endfunction()

function(vexa_use_sqlite)
  if(WIN32)
    if(NOT TARGET vexa_sqlite3)
      vexa_add_sqlite_amalgamation()
    endif()
  else()
    # The imported target is local to the calling directory.
    find_package(SQLite3 REQUIRED)
  endif()
endfunction()
