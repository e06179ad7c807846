# What `cmake --install` lays out besides the programs (each program installs
# itself and its man page where it is added, see src/apps), and the Debian
# package made of it with `cpack -G DEB`.

install(FILES ${PROJECT_SOURCE_DIR}/man/reelkeep.cfg.5 DESTINATION ${CMAKE_INSTALL_MANDIR}/man5)
install(FILES ${PROJECT_SOURCE_DIR}/doc/reelkeep.cfg.sample DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(REELKEEP_MAINTAINER "Reelkeep developers <reelkeep@example.org>"
  CACHE STRING "The maintainer named in the Debian package")

set(CPACK_PACKAGE_NAME reelkeep)
set(CPACK_PACKAGE_VENDOR "Reelkeep")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "customer and statistics programs for video-rental stores")
set(CPACK_PACKAGE_DESCRIPTION
  "Reelkeep is a management suite for video-rental stores on text terminals,
on one PC or on several workstations sharing one data directory. The package
holds the main menu (hub), customer file maintenance (patr), the movie
statistics reports (tally), the diagnostic screen (glance) and the data tool
(arrange), with their manual pages and a sample settings file.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${REELKEEP_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries the programs link (ncursesw, cairo, ALSA) become the
# package's dependencies as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
