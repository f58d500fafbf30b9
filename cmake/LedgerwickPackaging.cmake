# Debian packages, one per install component: `cpack -G DEB` in the build folder.
#   ledgerwick        the program (install rules without a component of their own)
#   ledgerwick-syncd  the synchronisation server (install rules under COMPONENT syncd)
# Included after every folder, so that all install components are known.

set(LEDGERWICK_PACKAGE_CONTACT "Ledgerwick developers <ledgerwick@example.org>"
    CACHE STRING "Maintainer written into the packages")

set(CPACK_PACKAGE_NAME ledgerwick)
set(CPACK_PACKAGE_VENDOR "Ledgerwick developers")
set(CPACK_PACKAGE_CONTACT ${LEDGERWICK_PACKAGE_CONTACT})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

# Only the components that exist: the server's package appears once its rules do.
get_cmake_property(known_components COMPONENTS)
set(CPACK_COMPONENTS_ALL)
foreach(component ledgerwick syncd)
    if(component IN_LIST known_components)
        list(APPEND CPACK_COMPONENTS_ALL ${component})
    endif()
endforeach()

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries the binaries link are found by dpkg-shlibdeps; what Qt loads as plugins
# (the SQLite driver, the SVG icon engine) is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_LEDGERWICK_PACKAGE_NAME ledgerwick)
set(CPACK_DEBIAN_LEDGERWICK_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_LEDGERWICK_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6svg6")
set(CPACK_DEBIAN_LEDGERWICK_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_COMPONENT_LEDGERWICK_DESCRIPTION
    "household bookkeeping
Ledgerwick keeps the books of a household: each member logs in and books
income and payouts against category trees and money accounts, with monthly
budgets checked at entry, fixed amounts, notes with reminders, statements,
charts, forecasts, printed reports, spreadsheet export, backups and restores.")

set(CPACK_DEBIAN_SYNCD_PACKAGE_NAME ledgerwick-syncd)
set(CPACK_DEBIAN_SYNCD_PACKAGE_SECTION net)
# The store's Qt Sql drivers: SQLite by default, PostgreSQL for a shared store.
set(CPACK_DEBIAN_SYNCD_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-psql")
set(CPACK_COMPONENT_SYNCD_DESCRIPTION
    "synchronisation server for Ledgerwick
The service Ledgerwick installations upload their ledgers to and download
them from, for a household that hosts its synchronisation itself.")

include(CPack)
