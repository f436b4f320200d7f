include(GNUInstallDirs)

# The rooms and the control are shared libraries (libvistrel_<target>.so.1, one SOVERSION for
# all, since they change together); the sanitized build keeps them static.
set(shared_by_default ON)
if(VISTREL_SANITIZE)
  set(shared_by_default OFF)
endif()
option(VISTREL_SHARED_LIBS "Build the platform's rooms and the control as shared libraries"
       ${shared_by_default})
if(VISTREL_SHARED_LIBS)
  set(VISTREL_LIBRARY_TYPE SHARED)
else()
  set(VISTREL_LIBRARY_TYPE STATIC)
endif()

# A layer (or a room of the platform) is a library made of every source file in its
# folder, so adding a class means adding its .h/.cpp pair and nothing else. Its headers are
# reached as <vistrel/<room>/Name.h> (a header includes its own room's neighbours as "Name.h"),
# in the build through a link vistrel/<room> to the folder under an include root of its own, so
# a library sees the headers of what it links, never of what links it. Installed, each room's
# headers go to include/vistrel/<room>/ and only include/ is on a consumer's path: a consumer's
# own Timer.h or Color.h is never shadowed. Headers named after PRIVATE_HEADERS hold a class's
# working state and are not installed. An INTERNAL layer (the editor's and hotspotmap's common
# code) is a static library linked into its programs and not installed.
function(vistrel_layer name room)
  cmake_parse_arguments(PARSE_ARGV 2 arg "INTERNAL" "" "PRIVATE_HEADERS")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(private ${arg_PRIVATE_HEADERS})
    list(REMOVE_ITEM headers ${CMAKE_CURRENT_SOURCE_DIR}/${private})
  endforeach()
  if(arg_INTERNAL)
    add_library(${name} STATIC ${sources})
  else()
    add_library(${name} ${VISTREL_LIBRARY_TYPE} ${sources})
  endif()
  set(include_root ${CMAKE_BINARY_DIR}/include/${room})
  file(MAKE_DIRECTORY ${include_root}/vistrel)
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${include_root}/vistrel/${room} SYMBOLIC)
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${include_root}>
                                            $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_compile_features(${name} PUBLIC cxx_std_20)
  set_target_properties(${name} PROPERTIES OUTPUT_NAME vistrel_${name})  # a name fit for a prefix
  if(arg_INTERNAL)
    return()
  endif()
  if(VISTREL_SHARED_LIBS)
    set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  endif()
  install(TARGETS ${name} EXPORT VistrelTargets
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
  install(FILES ${headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vistrel/${room} COMPONENT development)
endfunction()

# Skip a subdirectory whose folder has no CMakeLists.txt yet (programs still to come).
function(vistrel_optional_subdirectory dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()
