# Installation of the manual pages and the Debian package.
#
# Included from the top CMakeLists.txt after the programs are defined. The
# programs install themselves into bin/ (apps/*/CMakeLists.txt); this adds
# their manual pages and describes the package that `cpack -G DEB` builds:
#
#   cpack -G DEB --config <build>/CPackConfig.cmake
#
# tests/package/check-package builds, installs, runs and removes it.

include(GNUInstallDirs)

# Debian ships manual pages compressed; -n keeps the name and time stamp out
# of the archive so that two builds of the same page give the same bytes.
find_program(KORVAT_GZIP gzip REQUIRED)
set(korvat_manual_pages korvat.1 korvat1.1)
set(korvat_compressed_pages)
foreach(page IN LISTS korvat_manual_pages)
  set(source ${PROJECT_SOURCE_DIR}/man/${page})
  set(compressed ${PROJECT_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${PROJECT_BINARY_DIR}/man/${page}
    COMMAND ${KORVAT_GZIP} -9 -n -f ${PROJECT_BINARY_DIR}/man/${page}
    DEPENDS ${source}
    COMMENT "Compressing manual page ${page}"
    VERBATIM)
  list(APPEND korvat_compressed_pages ${compressed})
endforeach()
add_custom_target(korvat_manual_pages ALL DEPENDS ${korvat_compressed_pages})
install(FILES ${korvat_compressed_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvat)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "KORVAT project")
set(CPACK_PACKAGE_CONTACT "KORVAT maintainers <korvat@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "convert Genifer-generated dBase programs for the Clipper compiler")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The build carries debug information; the package does not need it.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "KORVAT maintainers <korvat@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The extended description; CPack puts the summary above it and indents it
# as the control file's format asks.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "korvat and korvat1 are full-screen terminal programs that rewrite the
program files (NAME.PRG) made by the Genifer application generator so that
the Clipper compiler (Summer '87) takes them: generic procedures get names
of their own, filter statements tolerate an empty filter, index names
change from .ndx to .ntx, and menu calls lose their file tests. korvat
converts programs of Genifer 2.0, korvat1 those of the release before it.")
# Dependencies from the libraries the programs are linked with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# korvat_1.0.0_amd64.deb: the name, version and architecture Debian expects.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

include(CPack)
