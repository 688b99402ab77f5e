# What a packager installs, in two components: runtime (the library and its
# soname link, all a rootfs needs) and development (the link for -ltervane,
# the C headers, pkg-config and the CMake package).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(TARGETS tervane EXPORT tervaneTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime
                NAMELINK_COMPONENT development
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/tervane/tervane.h
              ${PROJECT_SOURCE_DIR}/include/tervane/records.h
              ${PROJECT_SOURCE_DIR}/include/tervane/objlist.h
              ${PROJECT_SOURCE_DIR}/include/tervane/mcast_config.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tervane COMPONENT development)

# The CMake package, relocatable: its paths are relative to where it lies.
set(cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/tervane)
install(EXPORT tervaneTargets NAMESPACE tervane:: DESTINATION ${cmake_dir}
        COMPONENT development)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/tervaneConfig.cmake.in
  ${PROJECT_BINARY_DIR}/tervaneConfig.cmake INSTALL_DESTINATION ${cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/tervaneConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/tervaneConfig.cmake
              ${PROJECT_BINARY_DIR}/tervaneConfigVersion.cmake
        DESTINATION ${cmake_dir} COMPONENT development)

# pkg-config: written when installing, so that its prefix is the one the
# install uses (--prefix included). Absolute paths, as a sysroot expects:
# pkg-config puts PKG_CONFIG_SYSROOT_DIR in front of them.
foreach(kind LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${kind}}")
    set(TERVANE_PC_${kind} "${CMAKE_INSTALL_${kind}}")
  else()
    set(TERVANE_PC_${kind} "\${prefix}/${CMAKE_INSTALL_${kind}}")
  endif()
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/cmake/tervane.pc.in ${PROJECT_BINARY_DIR}/tervane.pc.in
               @ONLY)
install(CODE "
  file(READ \"${PROJECT_BINARY_DIR}/tervane.pc.in\" pc)
  string(REPLACE \"%PREFIX%\" \"\${CMAKE_INSTALL_PREFIX}\" pc \"\${pc}\")
  file(WRITE \"${PROJECT_BINARY_DIR}/tervane.pc\" \"\${pc}\")
" COMPONENT development)
install(FILES ${PROJECT_BINARY_DIR}/tervane.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT development)
