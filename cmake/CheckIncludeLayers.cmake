# cmake -DSOURCE_ROOT=<folder> -P CheckIncludeLayers.cmake
#
# Fails, listing each offence, when a file of the plug-in's libraries under
# <folder> includes a library above its own in the order
#   main -> process -> strategy -> sql, params, eventlog -> public -> platform
# or reaches a header through "..".  Libraries of one tier may include each
# other.  The include roots of the build (vexa_include_root) make the same
# includes fail to compile; this check also covers headers no target
# compiles and includes that a wider root of some target would let through.
if(NOT SOURCE_ROOT)
  message(FATAL_ERROR "SOURCE_ROOT is not set")
endif()

# The tier of each library folder, by the folder's path under SOURCE_ROOT.
set(tier_platform 0)
file(GLOB public_folders LIST_DIRECTORIES true
     "${SOURCE_ROOT}/strategyplugins/public/*")
set(public_names "")
foreach(folder IN LISTS public_folders)
  if(IS_DIRECTORY "${folder}")
    get_filename_component(name "${folder}" NAME)
    list(APPEND public_names ${name})
    set(tier_${name} 1)
  endif()
endforeach()
set(marketmaker_names sql params eventlog strategy process main)
foreach(name sql params eventlog)
  set(tier_${name} 2)
endforeach()
set(tier_strategy 3)
set(tier_process 4)
set(tier_main 5)

# Folder of each library: platform, strategyplugins/public/<name>,
# strategyplugins/marketmaker/<name>.
set(libraries platform)
set(path_platform "${SOURCE_ROOT}/platform")
foreach(name IN LISTS public_names)
  list(APPEND libraries ${name})
  set(path_${name} "${SOURCE_ROOT}/strategyplugins/public/${name}")
endforeach()
foreach(name IN LISTS marketmaker_names)
  if(IS_DIRECTORY "${SOURCE_ROOT}/strategyplugins/marketmaker/${name}")
    list(APPEND libraries ${name})
    set(path_${name} "${SOURCE_ROOT}/strategyplugins/marketmaker/${name}")
  endif()
endforeach()

set(offences 0)
set(files_checked 0)
foreach(library IN LISTS libraries)
  if(NOT IS_DIRECTORY "${path_${library}}")
    continue()
  endif()
  file(GLOB_RECURSE sources "${path_${library}}/*.h" "${path_${library}}/*.cpp")
  foreach(source IN LISTS sources)
    math(EXPR files_checked "${files_checked} + 1")
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    file(RELATIVE_PATH shown "${SOURCE_ROOT}" "${source}")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
      if(header MATCHES "(^|/)\\.\\.(/|$)")
        message("${shown} includes ${header}: a header is reached through its library's root, not through ..")
        math(EXPR offences "${offences} + 1")
        continue()
      endif()
      string(REGEX REPLACE "/.*$" "" first "${header}")
      if(first STREQUAL header OR NOT DEFINED tier_${first})
        continue()
      endif()
      if(tier_${first} GREATER tier_${library})
        message("${shown} includes ${header}: ${first} is above ${library}")
        math(EXPR offences "${offences} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(files_checked EQUAL 0)
  message(FATAL_ERROR "no source file found under ${SOURCE_ROOT}")
endif()
if(offences GREATER 0)
  message(FATAL_ERROR "${offences} include(s) point up or around the library order")
endif()
message("${files_checked} files include only their own tier and those below it")
