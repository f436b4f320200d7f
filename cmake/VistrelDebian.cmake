# CPack's DEB generator over the install components, one package each, after Debian's
# conventions: the runtime package named after the libraries' SOVERSION, dependencies from
# dpkg-shlibdeps (the project's own libraries found in this build tree), a shlibs file for the
# libraries, sections and descriptions. `cpack -G DEB` in the build tree packs what was built.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vistrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Vistrel developers <dev@vistrel.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)  # the install code sees the final prefix (vistrel.pc names it)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development tools corvella tobrin)
if(TARGET HotSpotEditor)
  list(APPEND CPACK_COMPONENTS_ALL hotspoteditor)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE vistrel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
# The loader's cache is renewed by dpkg's trigger (CPack's own ldconfig calls stay beside it).
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/runtime-control/triggers "activate-noawait ldconfig\n")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_BINARY_DIR}/runtime-control/triggers)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "")
foreach(library platform_core platform_stream platform_graphics platform_widgets platform_forms control)
  get_target_property(library_dir ${library} BINARY_DIR)
  list(APPEND CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${library_dir})
endforeach()

# vistrel_debian_package_name(<out var> <component>)
function(vistrel_debian_package_name out component)
  string(TOUPPER ${component} upper)
  set(${out} ${CPACK_DEBIAN_${upper}_PACKAGE_NAME} PARENT_SCOPE)
endfunction()

# vistrel_debian_package(<component> <name> <section> <synopsis> <extended description>)
macro(vistrel_debian_package component name section synopsis extended)
  string(TOUPPER ${component} upper)
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${name})
  set(CPACK_DEBIAN_${upper}_PACKAGE_SECTION ${section})
  set(CPACK_COMPONENT_${upper}_DESCRIPTION "${synopsis}\n${extended}")
  if(NOT "${component}" STREQUAL "runtime")
    set(CPACK_COMPONENT_${upper}_DEPENDS runtime)
  endif()
endmacro()

vistrel_debian_package(runtime libvistrel${PROJECT_VERSION_MAJOR} libs
  "picture control with clickable hot spots for Qt 6 (libraries)"
  "Vistrel is a Qt 6 Widgets control that shows a picture with named hot
spots: rectangles, ellipses or polygons that light up under the pointer, show
hints and raise events when clicked, kept with their window in form data.

This package holds the shared libraries: the platform's rooms (core, stream,
graphics, widgets, forms) and the hot-spot control.")
vistrel_debian_package(development libvistrel-dev libdevel
  "picture control with clickable hot spots for Qt 6 (development files)"
  "Vistrel is a Qt 6 Widgets control that shows a picture with named hot spots.

This package holds the headers (under include/vistrel), the CMake package
(find_package(Vistrel), targets Vistrel::control and Vistrel::platform) and
the pkg-config file vistrel.pc.")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "qt6-base-dev")
vistrel_debian_package(tools vistrel-tools devel
  "command-line tools for hot-spot maps and window form files"
  "formconv converts a window's form file between its binary stream and its text
notation. hotspotmap traces the outline of a region of a picture, makes a form
from an HTML image map and writes a form's hot spots as an HTML image map.")
vistrel_debian_package(corvella corvella education
  "country quiz on a map of Europe"
  "Corvella names a country and the player clicks it on the map; a message
says whether it was found, right answers stay marked and the score out of 34
is given once every country has been asked.")
set(CPACK_DEBIAN_CORVELLA_PACKAGE_RECOMMENDS "fonts-wine")
vistrel_debian_package(tobrin tobrin education
  "tour of the parts of a computer motherboard"
  "Tobrin shows a photograph of a motherboard. Pointing at one of its ten
parts highlights it and describes it; clicking it shows the description in a
message.")
set(CPACK_DEBIAN_TOBRIN_PACKAGE_RECOMMENDS "fonts-wine")
vistrel_debian_package(hotspoteditor hotspoteditor graphics
  "editor for the clickable hot spots of a picture"
  "HotSpotEditor draws rectangles, ellipses and polygons over a picture, traces
regions with a magic wand, orders the hot spots and sets their pictures and
colours for each state, and saves the window's form file as text or binary.")
