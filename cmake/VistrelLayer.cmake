include(GNUInstallDirs)

# A layer (or a room of the platform) is a static library made of every source file in its
# folder, so adding a class means adding its .h/.cpp pair and nothing else. Its folder is its
# only public include path: a library sees the headers of what it links, never of what links it.
# Installed, every layer's headers share one folder (their names are unique across layers).
function(vistrel_layer name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}>
                                            $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/vistrel>)
  target_compile_features(${name} PUBLIC cxx_std_20)
  set_target_properties(${name} PROPERTIES OUTPUT_NAME vistrel_${name})  # a name fit for a prefix
  install(TARGETS ${name} EXPORT VistrelTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(FILES ${headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vistrel)
endfunction()

# Skip a subdirectory whose folder has no CMakeLists.txt yet (programs still to come).
function(vistrel_optional_subdirectory dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()
