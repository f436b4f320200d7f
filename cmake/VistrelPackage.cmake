# `cmake --install` puts the libraries, their headers, a package config and a pkg-config file
# under the prefix, so that a program finds them with find_package(Vistrel) and links
# Vistrel::control, or with pkg-config as `vistrel`. All of it is the development component.
include(CMakePackageConfigHelpers)

install(TARGETS platform EXPORT VistrelTargets COMPONENT development)
set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Vistrel)
install(EXPORT VistrelTargets NAMESPACE Vistrel:: DESTINATION ${config_dir} COMPONENT development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/VistrelConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/VistrelConfig.cmake INSTALL_DESTINATION ${config_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/VistrelConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/VistrelConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/VistrelConfigVersion.cmake
        DESTINATION ${config_dir} COMPONENT development)

# vistrel.pc names the prefix it is installed under, which is known only when installing
# (`cmake --install --prefix`, or /usr for the packages): everything else is filled in now and
# the prefix then.
set(pc_libraries control platform_forms platform_widgets platform_graphics platform_stream platform_core)
list(TRANSFORM pc_libraries PREPEND "-lvistrel_")
list(JOIN pc_libraries " " VISTREL_PC_LIBS)
if(VISTREL_SHARED_LIBS)
  set(VISTREL_PC_PRIVATE "")
else()
  set(VISTREL_PC_PRIVATE "Requires.private: libjpeg")
endif()
set(VISTREL_PC_PREFIX "@prefix@")
configure_file(${CMAKE_CURRENT_LIST_DIR}/vistrel.pc.in ${CMAKE_CURRENT_BINARY_DIR}/vistrel.pc.in @ONLY)
install(CODE "
  set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
  configure_file(\"${CMAKE_CURRENT_BINARY_DIR}/vistrel.pc.in\" \"${CMAKE_CURRENT_BINARY_DIR}/pkgconfig/vistrel.pc\" @ONLY)"
  COMPONENT development)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/pkgconfig/vistrel.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)
