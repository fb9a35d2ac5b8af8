# The Debian package, built by cpack (scripts/package): one package,
# cvcomif, whose dependencies dpkg-shlibdeps reads from the shared libraries
# the programs link. Installing it registers the server system-wide
# (postinst); removing it unregisters it, and the registry file and its
# folder go with the last entry (prerm, postrm).
set(CV_PACKAGE_MAINTAINER "CvComIf developers <cvcomif@example.com>"
    CACHE STRING "Maintainer field of the Debian package")
# The changelog's date: SOURCE_DATE_EPOCH when set, for reproducible packages.
string(TIMESTAMP CV_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)

set(CV_BIN ${CMAKE_INSTALL_FULL_BINDIR})
set(CV_SERVER ${CMAKE_INSTALL_FULL_LIBDIR}/cvcomif/libCvComIf.so.${PROJECT_VERSION_MAJOR})
set(cv_control ${CMAKE_CURRENT_BINARY_DIR}/debian)
foreach(script postinst prerm postrm)
  configure_file(debian/${script}.in ${cv_control}/${script} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
endforeach()

configure_file(debian/changelog.in ${cv_control}/changelog @ONLY)
add_custom_command(OUTPUT ${cv_control}/changelog.gz
  COMMAND gzip -9nc ${cv_control}/changelog > ${cv_control}/changelog.gz
  DEPENDS ${cv_control}/changelog)
add_custom_target(cv_changelog ALL DEPENDS ${cv_control}/changelog.gz)
install(FILES ${cv_control}/changelog.gz debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cvcomif)
set(CPACK_PACKAGE_VENDOR "CvComIf developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${CV_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "set up Corvane family appliances: wizard, shell client, library")
# The long description; CPack puts the summary above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Setwright, a setup wizard, and cvcom, a command-line client, find Corvane
family appliances on the local networks, log in, and read and change their
network and remote-service settings. Both reach the appliances through
CvComIf, an in-process automation library registered system-wide, which
broadcasts UDP datagrams (port 8888) through every IPv4 interface.

Also included: cvappliance, an appliance simulator for tests, and
cvregsvr, which registers automation server libraries.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${cv_control}/postinst ${cv_control}/prerm
    ${cv_control}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)
