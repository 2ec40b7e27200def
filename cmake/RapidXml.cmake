# RapidXML comes from Debian's librapidxml-dev (/usr/include/rapidxml).  The
# cross compiler does not search the host's /usr/include, so for the Windows
# build the four headers are copied into the build tree at configure time.
find_path(RAPIDXML_HOST_DIR rapidxml/rapidxml.hpp
          PATHS /usr/include /usr/local/include NO_CMAKE_FIND_ROOT_PATH)
if(NOT RAPIDXML_HOST_DIR)
  message(FATAL_ERROR "RapidXML not found: install librapidxml-dev")
endif()

add_library(rapidxml INTERFACE)
if(CMAKE_CROSSCOMPILING)
  set(copy_dir ${CMAKE_BINARY_DIR}/third_party/include)
  file(MAKE_DIRECTORY ${copy_dir}/rapidxml)
  file(GLOB headers ${RAPIDXML_HOST_DIR}/rapidxml/*.hpp)
  file(COPY ${headers} DESTINATION ${copy_dir}/rapidxml)
  target_include_directories(rapidxml SYSTEM INTERFACE ${copy_dir})
else()
  target_include_directories(rapidxml SYSTEM INTERFACE ${RAPIDXML_HOST_DIR})
endif()
