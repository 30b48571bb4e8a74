# Installation and the Debian packages (scripts/package runs CPack):
#   lokraadmin        the program, its desktop entry, icon, AppStream data and
#                     manual page; the pen-form service's configuration
#   lokra-tools       lokra-db, lokra-report, lokra-review (lokra-soak when
#                     built), their manual pages and the report timer example
#   lokra-db-gateway  the gateway, its systemd unit and system account, its
#                     configuration readable by that account only
# Dependencies come from the binaries (dpkg-shlibdeps), the ODBC driver they
# load at run time and adduser for the maintainer scripts.
set(LOKRA_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
string(TIMESTAMP LOKRA_RELEASE_DATE "%Y-%m-%d")
string(TIMESTAMP LOKRA_CHANGELOG_DATE "%a, %d %b %Y 00:00:00 +0000")

function(lokra_install_programs component destination)
  foreach(target IN LISTS ARGN)
    if(TARGET ${target})
      install(TARGETS ${target} RUNTIME DESTINATION ${destination} COMPONENT ${component})
    endif()
  endforeach()
endfunction()

# The copyright and changelog every package carries in /usr/share/doc/<package>.
function(lokra_install_package_documents component)
  set(PACKAGE ${component})
  configure_file(${LOKRA_PACKAGING_DIR}/changelog.in ${CMAKE_BINARY_DIR}/packaging/${component}/changelog @ONLY)
  set(changelog ${CMAKE_BINARY_DIR}/packaging/${component}/changelog.gz)
  add_custom_command(OUTPUT ${changelog}
    COMMAND ${GZIP_PROGRAM} -9nkf ${CMAKE_BINARY_DIR}/packaging/${component}/changelog
    DEPENDS ${CMAKE_BINARY_DIR}/packaging/${component}/changelog
    VERBATIM)
  add_custom_target(lokra_changelog_${component} ALL DEPENDS ${changelog})
  install(FILES ${LOKRA_PACKAGING_DIR}/copyright ${changelog}
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${component} COMPONENT ${component})
endfunction()

# lokraadmin
lokra_install_programs(lokraadmin ${CMAKE_INSTALL_BINDIR} lokraadmin)
install(FILES ${LOKRA_PACKAGING_DIR}/lokraadmin/se.zel.LokraAdmin.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT lokraadmin)
configure_file(${LOKRA_PACKAGING_DIR}/lokraadmin/se.zel.LokraAdmin.metainfo.xml
  ${CMAKE_BINARY_DIR}/packaging/se.zel.LokraAdmin.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/se.zel.LokraAdmin.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT lokraadmin)
# The icon: LokraAdmin/App installs the program's picture (into this package).
install(FILES ${LOKRA_PACKAGING_DIR}/lokraadmin/penform.conf
  DESTINATION /etc/lokra COMPONENT lokraadmin)
lokra_install_package_documents(lokraadmin)

# lokra-tools
lokra_install_programs(lokra-tools ${CMAKE_INSTALL_BINDIR} lokra-db lokra-report lokra-review lokra-soak)
install(FILES ${LOKRA_PACKAGING_DIR}/lokra-tools/lokra-report.service ${LOKRA_PACKAGING_DIR}/lokra-tools/lokra-report.timer
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/lokra-tools/examples COMPONENT lokra-tools)
lokra_install_package_documents(lokra-tools)

# lokra-db-gateway
lokra_install_programs(lokra-db-gateway ${CMAKE_INSTALL_SBINDIR} lokra-db-gateway)
install(FILES ${LOKRA_PACKAGING_DIR}/lokra-db-gateway/lokra-db-gateway.service
  DESTINATION /lib/systemd/system COMPONENT lokra-db-gateway)
install(FILES ${LOKRA_PACKAGING_DIR}/lokra-db-gateway/lokra-db-gateway.conf
  DESTINATION /etc/lokra COMPONENT lokra-db-gateway)
lokra_install_package_documents(lokra-db-gateway)

# What the packages hold, so that scripts/package builds only that; CPack
# installs without building everything first.
set(lokra_package_targets lokra_man_pages)
foreach(target IN ITEMS lokraadmin lokra-db lokra-report lokra-review lokra-soak lokra-db-gateway)
  if(TARGET ${target})
    list(APPEND lokra_package_targets ${target})
  endif()
endforeach()
add_custom_target(lokra_package_contents DEPENDS ${lokra_package_targets}
  lokra_changelog_lokraadmin lokra_changelog_lokra-tools lokra_changelog_lokra-db-gateway)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lokra)
set(CPACK_PACKAGE_VENDOR Zel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Zel <support@zel.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://zel.example/lokra")
set(CPACK_COMPONENTS_ALL lokraadmin lokra-tools lokra-db-gateway)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_LOKRAADMIN_PACKAGE_NAME lokraadmin)
set(CPACK_DEBIAN_LOKRAADMIN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_LOKRAADMIN_PACKAGE_DEPENDS "adduser, odbc-postgresql")
set(CPACK_DEBIAN_LOKRAADMIN_PACKAGE_CONTROL_EXTRA ${LOKRA_PACKAGING_DIR}/lokraadmin/conffiles
  ${LOKRA_PACKAGING_DIR}/lokraadmin/postinst ${LOKRA_PACKAGING_DIR}/lokraadmin/postrm)
set(CPACK_COMPONENT_LOKRAADMIN_DESCRIPTION "administration of the Lokra meter-reading system
LokraAdmin reviews and approves counter readings from handheld devices and
digital pens, delivers them to the back-office system Kvarn, builds the
readers' routes, manages users, devices and rights and prints or exports
route and reading lists. Its user interface and manual are in Swedish.")
set(CPACK_DEBIAN_LOKRA-TOOLS_PACKAGE_NAME lokra-tools)
set(CPACK_DEBIAN_LOKRA-TOOLS_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_LOKRA-TOOLS_PACKAGE_DEPENDS "odbc-postgresql")
set(CPACK_COMPONENT_LOKRA-TOOLS_DESCRIPTION "command-line tools of LokraAdmin
lokra-db installs, upgrades and fills the databases of LokraAdmin;
lokra-report writes its reports to PDF, spreadsheet or CSV files without a
window, for scheduled exports (an example systemd timer is included);
lokra-review shows the reading review alone.")
set(CPACK_DEBIAN_LOKRA-DB-GATEWAY_PACKAGE_NAME lokra-db-gateway)
set(CPACK_DEBIAN_LOKRA-DB-GATEWAY_PACKAGE_SECTION net)
set(CPACK_DEBIAN_LOKRA-DB-GATEWAY_PACKAGE_DEPENDS "adduser, odbc-postgresql")
set(CPACK_DEBIAN_LOKRA-DB-GATEWAY_PACKAGE_CONTROL_EXTRA ${LOKRA_PACKAGING_DIR}/lokra-db-gateway/conffiles
  ${LOKRA_PACKAGING_DIR}/lokra-db-gateway/postinst ${LOKRA_PACKAGING_DIR}/lokra-db-gateway/postrm)
set(CPACK_COMPONENT_LOKRA-DB-GATEWAY_DESCRIPTION "database gateway of LokraAdmin
lokra-db-gateway serves LokraAdmin's database web service, so that the
program runs on workstations that reach only the gateway. It runs as a
system service under an account of its own.")
include(CPack)
