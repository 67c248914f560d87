# Installation of the manual page, the copyright file, the changelog, the
# guide and the Debian package.
#
# Included from the top CMakeLists.txt after the programs are defined. The
# programs install themselves into bin/ (apps/*/CMakeLists.txt); this adds
# their documents and describes the package that `cpack -G DEB` builds:
#
#   cpack -G DEB --config <build>/CPackConfig.cmake
#
# tests/package/check-package builds, installs, runs and removes it.

include(GNUInstallDirs)

set(korvat_maintainer "KORVAT maintainers <korvat@example.org>")

# Debian ships manual pages and changelogs compressed; -n keeps the name and
# time stamp out of the archive so that two builds give the same bytes.
find_program(KORVAT_GZIP gzip REQUIRED)
set(korvat_man_dir ${PROJECT_BINARY_DIR}/man)
set(korvat_doc_dir ${PROJECT_BINARY_DIR}/doc)

# One page serves both programs: korvat1.1.gz is a link to korvat.1.gz.
add_custom_command(OUTPUT ${korvat_man_dir}/korvat.1.gz ${korvat_man_dir}/korvat1.1.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/man/korvat.1 ${korvat_man_dir}/korvat.1
  COMMAND ${KORVAT_GZIP} -9 -n -f ${korvat_man_dir}/korvat.1
  COMMAND ${CMAKE_COMMAND} -E create_symlink korvat.1.gz ${korvat_man_dir}/korvat1.1.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/man/korvat.1
  COMMENT "Compressing the manual page"
  VERBATIM)

# The licence in Debian's machine-readable copyright format, and the
# project's changelog in Debian's changelog format.
add_custom_command(OUTPUT ${korvat_doc_dir}/copyright
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/LICENSE -DOUTPUT=${korvat_doc_dir}/copyright
    -DPACKAGE=${PROJECT_NAME} -DMAINTAINER=${korvat_maintainer}
    -P ${PROJECT_SOURCE_DIR}/cmake/debian-copyright.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/cmake/debian-copyright.cmake
  COMMENT "Writing the copyright file"
  VERBATIM)
add_custom_command(OUTPUT ${korvat_doc_dir}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/CHANGELOG.md -DOUTPUT=${korvat_doc_dir}/changelog
    -DPACKAGE=${PROJECT_NAME} -DMAINTAINER=${korvat_maintainer}
    -P ${PROJECT_SOURCE_DIR}/cmake/debian-changelog.cmake
  COMMAND ${KORVAT_GZIP} -9 -n -f ${korvat_doc_dir}/changelog
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/cmake/debian-changelog.cmake
  COMMENT "Writing the changelog"
  VERBATIM)

add_custom_target(korvat_documents ALL DEPENDS ${korvat_man_dir}/korvat.1.gz ${korvat_man_dir}/korvat1.1.gz
  ${korvat_doc_dir}/copyright ${korvat_doc_dir}/changelog.gz)
# The link is installed as a link.
install(FILES ${korvat_man_dir}/korvat.1.gz ${korvat_man_dir}/korvat1.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The guide beside them, as the manual names it.
install(FILES ${korvat_doc_dir}/copyright ${korvat_doc_dir}/changelog.gz ${PROJECT_SOURCE_DIR}/doc/guide.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvat)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "KORVAT project")
set(CPACK_PACKAGE_CONTACT ${korvat_maintainer})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "convert Genifer-generated dBase programs for the Clipper compiler")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The build carries debug information; the package does not need it.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${korvat_maintainer})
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
