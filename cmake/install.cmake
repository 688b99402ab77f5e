# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
# What a packager installs, in two components: runtime (the library, its
# soname link and libtervane.so, the name a framework opens a plug-in by:
# all a rootfs needs) and development (the C headers, pkg-config and the
# CMake package).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Folders come out 0755 whatever the packager's umask.
if(NOT DEFINED CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS)
  set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
      GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()

# Folders inside the prefix are kept relative, so that the CMake package
# stays relocatable into a sysroot even for an absolute
# CMAKE_INSTALL_LIBDIR such as /usr/lib32.
foreach(kind LIBDIR INCLUDEDIR)
  set(dir "${CMAKE_INSTALL_${kind}}")
  if(IS_ABSOLUTE "${dir}")
    file(RELATIVE_PATH inside "${CMAKE_INSTALL_PREFIX}" "${dir}")
    if(NOT inside MATCHES "^\\.\\.")
      set(dir "${inside}")
    endif()
  endif()
  set(tervane_${kind} "${dir}")
endforeach()

install(TARGETS tervane EXPORT tervaneTargets
        LIBRARY DESTINATION ${tervane_LIBDIR} COMPONENT runtime
                NAMELINK_COMPONENT runtime
        INCLUDES DESTINATION ${tervane_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/tervane/tervane.h
              ${PROJECT_SOURCE_DIR}/include/tervane/records.h
              ${PROJECT_SOURCE_DIR}/include/tervane/objlist.h
              ${PROJECT_SOURCE_DIR}/include/tervane/mcast_config.h
        DESTINATION ${tervane_INCLUDEDIR}/tervane COMPONENT development)

# The licence goes with the library, for a runtime-only root file system,
# and with the headers, where a recipe's licence check looks.
foreach(component IN ITEMS runtime development)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR}
          COMPONENT ${component})
endforeach()

# The CMake package, relocatable: its paths are relative to where it lies.
set(cmake_dir ${tervane_LIBDIR}/cmake/tervane)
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
  if(IS_ABSOLUTE "${tervane_${kind}}")
    set(TERVANE_PC_${kind} "${tervane_${kind}}")
  else()
    set(TERVANE_PC_${kind} "\${prefix}/${tervane_${kind}}")
  endif()
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/cmake/tervane.pc.in ${PROJECT_BINARY_DIR}/tervane.pc.in
               @ONLY)
install(CODE "
  file(READ \"${PROJECT_BINARY_DIR}/tervane.pc.in\" pc)
  string(REPLACE \"%PREFIX%\" \"\${CMAKE_INSTALL_PREFIX}\" pc \"\${pc}\")
  file(WRITE \"${PROJECT_BINARY_DIR}/tervane.pc\" \"\${pc}\")
" COMPONENT development)
install(FILES ${PROJECT_BINARY_DIR}/tervane.pc DESTINATION ${tervane_LIBDIR}/pkgconfig
        COMPONENT development)
