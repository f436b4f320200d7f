include(GNUInstallDirs)

# A layer (or a room of the platform) is a static library made of every source file in its
# folder, so adding a class means adding its .h/.cpp pair and nothing else. Its headers are
# reached as <vistrel/<room>/Name.h> (a header includes its own room's neighbours as "Name.h"),
# in the build through a link vistrel/<room> to the folder under an include root of its own, so
# a library sees the headers of what it links, never of what links it. Installed, each room's
# headers go to include/vistrel/<room>/ and only include/ is on a consumer's path: a consumer's
# own Timer.h or Color.h is never shadowed. Headers named after PRIVATE_HEADERS hold a class's
# working state and are not installed.
function(vistrel_layer name room)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "PRIVATE_HEADERS")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(private ${arg_PRIVATE_HEADERS})
    list(REMOVE_ITEM headers ${CMAKE_CURRENT_SOURCE_DIR}/${private})
  endforeach()
  add_library(${name} STATIC ${sources})
  set(include_root ${CMAKE_BINARY_DIR}/include/${room})
  file(MAKE_DIRECTORY ${include_root}/vistrel)
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${include_root}/vistrel/${room} SYMBOLIC)
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${include_root}>
                                            $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_compile_features(${name} PUBLIC cxx_std_20)
  set_target_properties(${name} PROPERTIES OUTPUT_NAME vistrel_${name})  # a name fit for a prefix
  install(TARGETS ${name} EXPORT VistrelTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(FILES ${headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vistrel/${room})
endfunction()

# Skip a subdirectory whose folder has no CMakeLists.txt yet (programs still to come).
function(vistrel_optional_subdirectory dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()
