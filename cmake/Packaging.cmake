# cmake/Packaging.cmake: what `cmake --install` puts under its prefix for hosts:
# libzemjs.so, include/zemjs.h, zemjs_codes.h and zemjs_ext.h, a pkg-config file zemjs.pc
# and a CMake package (find_package(zemjs) gives the target zemjs::zemjs). The command
# zemjs is installed by tools/zemjs. The pkg-config file finds its prefix from where it
# lies, so the files work under whatever prefix they are installed to.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(TARGETS zemjs EXPORT zemjsTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/zemjs.h ${PROJECT_SOURCE_DIR}/include/zemjs_codes.h
  ${PROJECT_SOURCE_DIR}/include/zemjs_ext.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

set(ZEMJS_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/zemjs)
install(EXPORT zemjsTargets NAMESPACE zemjs:: DESTINATION ${ZEMJS_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/zemjsConfig.cmake.in
  ${PROJECT_BINARY_DIR}/zemjsConfig.cmake INSTALL_DESTINATION ${ZEMJS_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/zemjsConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/zemjsConfig.cmake ${PROJECT_BINARY_DIR}/zemjsConfigVersion.cmake
  DESTINATION ${ZEMJS_CMAKE_DIR})

# The way up from the pkg-config folder to the prefix.
file(RELATIVE_PATH ZEMJS_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" ZEMJS_PC_TO_PREFIX "${ZEMJS_PC_TO_PREFIX}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/zemjs.pc.in ${PROJECT_BINARY_DIR}/zemjs.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/zemjs.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
