# `cmake --install` puts the libraries, their headers and a package config under the prefix,
# so that a program finds them with find_package(Vistrel) and links Vistrel::control.
include(CMakePackageConfigHelpers)

install(TARGETS platform EXPORT VistrelTargets)
set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Vistrel)
install(EXPORT VistrelTargets NAMESPACE Vistrel:: DESTINATION ${config_dir})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/VistrelConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/VistrelConfig.cmake INSTALL_DESTINATION ${config_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/VistrelConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/VistrelConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/VistrelConfigVersion.cmake
        DESTINATION ${config_dir})
