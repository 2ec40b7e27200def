# Compiler settings shared by every target of the project.

# Warnings on everywhere; the third-party headers are included as system
# headers so that their warnings stay out of ours.
add_compile_options(-Wall -Wextra)

# Every narrow literal is compiled to code page 936: the sources are UTF-8,
# every text the system writes is GBK.  No conversion happens at run time.
add_compile_options(-fexec-charset=GBK)

if(VEXA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(WIN32)
  # The DLL and the stand-ins need only Windows system libraries.
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
  add_link_options(-static-libgcc -static-libstdc++)
endif()

# vexa_log_source_names(<target> <prefix>)
#
# Log records name their source file the way the desk's operators know it:
# ".\MainProcess.cpp" for the plug-in's own files, "..\public\LogFile.cpp"
# for the shared infrastructure.  The compiler's __FILE__ is rewritten per
# source file, so no file needs to spell its own name.
function(vexa_log_source_names target prefix)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.(c|cc|cpp)$")
      if(IS_ABSOLUTE "${source}")
        set(path "${source}")
      else()
        set(path "${source_dir}/${source}")
      endif()
      get_filename_component(dir "${path}" DIRECTORY)
      set_property(SOURCE "${source}" TARGET_DIRECTORY ${target} APPEND PROPERTY
                   COMPILE_OPTIONS "-fmacro-prefix-map=${dir}/=${prefix}")
    endif()
  endforeach()
endfunction()

# vexa_include_root(<target> <PUBLIC|INTERFACE>)
#
# A library of strategyplugins/ is included as "<folder>/<header>.h"
# through an include root of its own, in the build tree, that holds its
# folder alone (a link to it).  A target sees the roots of the libraries it
# links and no others: an include of a library above it in the order
# main -> process -> strategy -> sql, params, eventlog -> public -> platform
# does not compile.  tests/layers checks the order of the includes as
# written.
function(vexa_include_root target scope)
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_filename_component(folder "${source_dir}" NAME)
  get_filename_component(owner "${source_dir}" DIRECTORY)
  get_filename_component(owner "${owner}" NAME)
  set(root "${PROJECT_BINARY_DIR}/include-roots/${owner}/${folder}")
  file(MAKE_DIRECTORY "${root}")
  set(link "${root}/${folder}")
  set(target_now "")
  if(IS_SYMLINK "${link}")
    file(READ_SYMLINK "${link}" target_now)
  endif()
  # A link left by a source tree that has since moved is made again.
  if(NOT target_now STREQUAL source_dir)
    file(REMOVE "${link}")
    file(CREATE_LINK "${source_dir}" "${link}" SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} "${root}")
endfunction()
