# Tests of the cross build: GoogleTest compiled from its sources for i686
# Windows, and vexa_add_test registering each test program to run under wine.
#
# The Linux build takes GoogleTest from the system (find_package); no
# Windows build of it is installed, so the cross build compiles Debian's
# sources (package googletest, pulled in by libgtest-dev).

set(VEXA_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH
    "GoogleTest sources compiled for the cross build's tests")
if(NOT EXISTS ${VEXA_GTEST_SOURCE_DIR}/CMakeLists.txt)
  message(FATAL_ERROR
    "GoogleTest sources not found in ${VEXA_GTEST_SOURCE_DIR} (Debian package "
    "googletest; scripts/install-deps.sh installs it).  Set VEXA_GTEST_SOURCE_DIR "
    "or configure with -DVEXA_BUILD_WINDOWS_TESTS=OFF.")
endif()

# Static libraries (the default), nothing to install, no GoogleMock, no
# pthreads: the win32 thread model has none.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${VEXA_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/third_party/googletest
                 EXCLUDE_FROM_ALL SYSTEM)
# One class of GoogleTest needs std::mutex, which the win32 thread model's
# runtime lacks; googletest-win32/ supplies it through GoogleTest's
# customization header, found before GoogleTest's own by the library and by
# every program that includes its headers.
set(vexa_gtest_custom_dir ${CMAKE_CURRENT_LIST_DIR}/googletest-win32)
target_include_directories(gtest BEFORE PUBLIC ${vexa_gtest_custom_dir})
target_include_directories(gtest_main BEFORE PRIVATE ${vexa_gtest_custom_dir})
target_sources(gtest PRIVATE ${vexa_gtest_custom_dir}/Notification_windows.cpp)

# The programs run on Linux through wine; the test run gives the prefix.
find_program(VEXA_WINE wine)
if(NOT VEXA_WINE)
  set(VEXA_WINE wine)  # Fails when the tests run, with ctest naming it.
endif()

# vexa_add_test(<name> SOURCES <files...> LIBS <targets...> [LABEL <label>])
# The cross variant of the helper in tests/CMakeLists.txt: one GoogleTest
# program, registered with CTest as one test that runs all of it under
# wine.  (Listing its cases for CTest would run wine too, and wine's
# text-mode output ends each listed name with a carriage return: a name that
# then matches no case would pass without running anything.)
function(vexa_add_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${VEXA_WINE})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  if(ARG_LABEL)
    set_tests_properties(${name} PROPERTIES LABELS ${ARG_LABEL})
  endif()
endfunction()
