# sphaera_library(NAME DIR DEPS...) makes a static library of every .cpp under DIR.
# Sources are globbed so that adding a file needs no edit here; CONFIGURE_DEPENDS
# re-runs the glob when files appear.
function(sphaera_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(srcs)
    add_library(${name} STATIC ${srcs})
  else()
    add_library(${name} INTERFACE)
  endif()
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/game)
    target_link_libraries(${name} INTERFACE ${ARGN})
  else()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/game)
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# The usage keyword for a library made by sphaera_library (INTERFACE while its
# folder has no sources yet, PUBLIC afterwards).
function(sphaera_usage name out)
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(${out} INTERFACE PARENT_SCOPE)
  else()
    set(${out} PUBLIC PARENT_SCOPE)
  endif()
endfunction()
