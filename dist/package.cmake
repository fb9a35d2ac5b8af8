# The Debian packages, built by cpack (scripts/package), one per install
# component, so that each machine takes only what it needs:
#
#   libcvcomif9        the runtime and the automation server (private folder);
#                      installing it registers the server system-wide
#                      (postinst), removing it unregisters it, and the
#                      registry file and its folder go with the last entry
#                      (prerm, postrm)
#   cvcom              cvcom, cvregsvr, cvappliance: no Qt
#   setwright          the wizard, its desktop entry, metainfo and icons
#   python3-cvcomif    the Python module
#   cvcom-wireshark    the dissector
#   cvcom-ansible      the Ansible collection cvcom.fleet (architecture all)
#
# Dependencies on system libraries are what dpkg-shlibdeps reads from the
# programs; the runtime is private, so its users depend on this very version.
set(CV_PACKAGE_MAINTAINER "CvComIf developers <cvcomif@example.com>"
    CACHE STRING "Maintainer field of the Debian packages")

set(CV_BIN ${CMAKE_INSTALL_FULL_BINDIR})
set(CV_REGSVR ${CMAKE_INSTALL_FULL_LIBDIR}/cvcomif/cvregsvr)
set(CV_SERVER ${CMAKE_INSTALL_FULL_LIBDIR}/cvcomif/libCvComIf.so.${PROJECT_VERSION_MAJOR})
set(CV_PYTHON_MODULE ${CMAKE_INSTALL_PREFIX}/${CV_PYTHON_DIR}/cvcomif)
set(CV_ANSIBLE_COLLECTION
    ${CMAKE_INSTALL_PREFIX}/${CV_ANSIBLE_COLLECTIONS_DIR}/ansible_collections/cvcom/fleet)
set(cv_control ${CMAKE_CURRENT_BINARY_DIR}/debian)
set(cv_lib_package libcvcomif${PROJECT_VERSION_MAJOR})
# script.in -> the control file it becomes
foreach(script postinst:postinst prerm:prerm postrm:postrm python-prerm:python/prerm
               ansible-prerm:ansible/prerm)
  string(REPLACE ":" ";" script ${script})
  list(GET script 0 in)
  list(GET script 1 out)
  configure_file(debian/${in}.in ${cv_control}/${out} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
endforeach()

configure_file(debian/changelog.in ${cv_control}/changelog @ONLY)
add_custom_command(OUTPUT ${cv_control}/changelog.gz
  COMMAND gzip -9nc ${cv_control}/changelog > ${cv_control}/changelog.gz
  DEPENDS ${cv_control}/changelog)
add_custom_target(cv_changelog ALL DEPENDS ${cv_control}/changelog.gz)

set(cv_components runtime cli python dissector)
if(CV_WIZARD)
  list(APPEND cv_components wizard)
endif()
if(CV_ANSIBLE_GALAXY)
  list(APPEND cv_components ansible)
endif()
set(cv_package_runtime ${cv_lib_package})
set(cv_package_cli cvcom)
set(cv_package_wizard setwright)
set(cv_package_python python3-cvcomif)
set(cv_package_dissector cvcom-wireshark)
set(cv_package_ansible cvcom-ansible)
# Every package has its copyright and changelog in its own document folder.
foreach(component IN LISTS cv_components)
  install(FILES ${cv_control}/changelog.gz debian/copyright
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${cv_package_${component}} COMPONENT ${component})
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/python/examples/lan_address.py
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${cv_package_python}/examples COMPONENT python)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cvcomif)
set(CPACK_PACKAGE_VENDOR "CvComIf developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${CV_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_COMPONENTS_ALL ${cv_components})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The programs' RUNPATH leads to the runtime, which is in another package:
# dpkg-shlibdeps finds it in the build tree; the dependency on it is ours.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/platform/com)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(cv_exact "${cv_lib_package} (= ${PROJECT_VERSION})")

foreach(component IN LISTS cv_components)
  string(TOUPPER ${component} C)
  set(CPACK_DEBIAN_${C}_PACKAGE_NAME ${cv_package_${component}})
  set(CPACK_DEBIAN_${C}_FILE_NAME DEB-DEFAULT)
endforeach()

set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${cv_control}/postinst ${cv_control}/prerm
    ${cv_control}/postrm)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
  "automation library for Corvane family appliances
CvComIf is an in-process automation library that finds Corvane family
appliances on the local networks and reads and changes their settings. It
broadcasts UDP datagrams (port 8888) through every IPv4 interface.

This package holds the library and the COM runtime it runs in, in a folder
of their own, and registers the library for every user of the machine.")

set(CPACK_DEBIAN_CLI_PACKAGE_DEPENDS ${cv_exact})
set(CPACK_COMPONENT_CLI_DESCRIPTION
  "configure Corvane family appliances from a shell
cvcom finds Corvane family appliances on the local networks, logs in, and
reads and changes their network and remote-service settings, one appliance
or a whole list at a time, through the CvComIf library.

Also included: cvappliance, an appliance simulator for tests, and
cvregsvr, which registers automation server libraries. Nothing here needs
a desktop.")

set(CPACK_DEBIAN_WIZARD_PACKAGE_DEPENDS ${cv_exact})
set(CPACK_COMPONENT_WIZARD_DESCRIPTION
  "set up Corvane family appliances with a wizard
Setwright finds Corvane family appliances on the local networks, logs in to
the one chosen and walks through its network and remote-service settings,
then saves them and restarts the appliance, through the CvComIf library.")

set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "python3:any, ${cv_exact}")
set(CPACK_DEBIAN_PYTHON_PACKAGE_CONTROL_EXTRA ${cv_control}/python/prerm)
set(CPACK_COMPONENT_PYTHON_DESCRIPTION
  "script Corvane family appliances from Python 3
The cvcomif module drives the CvComIf automation library from Python: it
creates the object by its name and calls every method by name, with Python
values in and named tuples out, using nothing but the standard library.")

set(CPACK_DEBIAN_DISSECTOR_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_DISSECTOR_PACKAGE_DEPENDS "tshark | wireshark")
set(CPACK_DEBIAN_DISSECTOR_PACKAGE_ENHANCES "tshark, wireshark")
set(CPACK_COMPONENT_DISSECTOR_DESCRIPTION
  "Wireshark dissector for the Corvane appliance protocol
Wireshark and tshark decode the configuration protocol of Corvane family
appliances with it: the frame header and its optional fields, and the
SNMPv1 message with each parameter item by its catalogue name. It takes
UDP port 8888 and, unless switched off in the preferences, any other port
whose datagrams have the protocol's frame layout.")

# Runs on the control machine; the site hosts need cvcom, not this.
set(CPACK_DEBIAN_ANSIBLE_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_ANSIBLE_PACKAGE_SECTION admin)
set(CPACK_DEBIAN_ANSIBLE_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_ANSIBLE_PACKAGE_DEPENDS "ansible-core (>= 2.14) | ansible (>= 7)")
set(CPACK_DEBIAN_ANSIBLE_PACKAGE_SUGGESTS "cvcom")
set(CPACK_DEBIAN_ANSIBLE_PACKAGE_CONTROL_EXTRA ${cv_control}/ansible/prerm)
set(CPACK_COMPONENT_ANSIBLE_DESCRIPTION
  "Ansible collection for Corvane family appliances at many sites
The collection cvcom.fleet lets Ansible configure Corvane family appliances
at many sites from one playbook: its modules run cvcom on a host at each
site and read its JSON output. They list the appliances and their
settings, bring them to a settings document with check mode and diffs,
reboot them and set their passwords.

Install this package on the machine that runs ansible-playbook, and the
cvcom package on each site host.")

include(CPack)
