# One static library per source folder; sources are picked up by glob so that adding a
# file needs no edit here.
#
# A library sees only its own headers and those of the libraries it depends on: its
# include root is a folder of the build that holds one link, <name> -> src/<name>. So
# "page/PageBuilder.h" does not resolve in a library below page, and an include that goes
# up a layer fails to build. An include relative to the file that climbs out of the
# library's folder ("../page/PageBuilder.h") would still resolve: CheckIncludes.cmake fails
# the build on it before the library compiles.
set(QD_CHECK_INCLUDES "${CMAKE_CURRENT_LIST_DIR}/CheckIncludes.cmake")

function(qd_library name)
  cmake_parse_arguments(QD "" "" "DEPS;LIBS" ${ARGN})
  set(root "${CMAKE_BINARY_DIR}/include/${name}")
  file(MAKE_DIRECTORY "${root}")
  file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${root}/${name}" SYMBOLIC)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(srcs)
    set(scope PUBLIC)
    add_library(qd_${name} STATIC ${srcs})
  else()
    set(scope INTERFACE)
    add_library(qd_${name} INTERFACE)
  endif()
  target_include_directories(qd_${name} ${scope} "${root}")
  foreach(dep IN LISTS QD_DEPS)
    target_link_libraries(qd_${name} ${scope} qd_${dep})
  endforeach()
  file(GLOB_RECURSE checked CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/includes-checked.stamp")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND "${CMAKE_COMMAND}" "-DLIBRARY_DIR=${CMAKE_CURRENT_SOURCE_DIR}" "-DSTAMP=${stamp}"
      -P "${QD_CHECK_INCLUDES}"
    DEPENDS ${checked} "${QD_CHECK_INCLUDES}"
    COMMENT "Checking the includes of ${name}" VERBATIM)
  add_custom_target(qd_${name}_includes DEPENDS "${stamp}")
  add_dependencies(qd_${name} qd_${name}_includes)
  # Host libraries are the library's own business (only platform has any).
  if(srcs)
    target_link_libraries(qd_${name} PRIVATE ${QD_LIBS})
  else()
    target_link_libraries(qd_${name} INTERFACE ${QD_LIBS})
  endif()
endfunction()
