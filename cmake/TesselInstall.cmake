# Installing the game like a desktop program, uninstalling it, and its Debian package.
#
# cmake --install <build> --prefix P puts the game into P:
#   lib/tessel/         Tessel, TesselLangComp.dll, lang/<code>/ translations, tessel-help
#                       and its help file: the program finds its language component and
#                       the help viewer beside itself, wherever P is
#   bin/Tessel          a relative link to ../lib/tessel/Tessel, the command people type
#   share/applications/<id>.desktop, share/metainfo/<id>.metainfo.xml,
#   share/icons/hicolor/<n>x<n>/apps/<id>.png and share/icons/hicolor/scalable/apps/<id>.svg:
#                       the menu entry (naming P/bin/Tessel), the software centre's entry
#                       and the icon: the small sizes made at build time from the
#                       program's own icon, the scalable one for every larger size
#   share/doc/tessel/copyright  the licence, GPL-3.0-or-later, in Debian's format
# The uninstall target removes the files that install_manifest.txt of the last install
# lists. The tools, tests and benchmarks are not installed.
include(GNUInstallDirs)

# The application id of the desktop entry, the metainfo and the icons: reverse DNS of the
# maker's site, www.varo.example.
set(TESSEL_APP_ID example.varo.Tessel)
# The pixel icon's sizes: up to twice its 32 pixels. Larger ones would only magnify its
# pixels; the desktop draws them from the scalable icon.
set(TESSEL_ICON_SIZES 16 22 24 32 48 64)

add_subdirectory(${CMAKE_SOURCE_DIR}/packaging ${CMAKE_BINARY_DIR}/packaging)

# The licence: the GNU GPL, version 3 or later, stated where Debian looks for it.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tessel)

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -DLIBRARY_DIR=${TESSEL_LIBRARY_INSTALL_DIR}
          -P ${CMAKE_SOURCE_DIR}/packaging/uninstall.cmake
  COMMENT "Removing the files of the last install"
  VERBATIM)

# The Debian package (scripts/package): cpack -G DEB in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Das Tessel-Team")
set(CPACK_PACKAGE_CONTACT "Das Tessel-Team <team@varo.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Nine Men's Morris for one or two players")
set(CPACK_PACKAGE_DESCRIPTION
    "The Tessel is Nine Men's Morris for one or two people: play against a friend or \
against the computer, drag your pieces with the mouse, watch both clocks, and get your \
name onto the best list of the five fastest wins. German and English.")
set(CPACK_PACKAGE_HOMEPAGE_URL https://www.varo.example)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Das Tessel-Team <team@varo.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries' packages from dpkg-shlibdeps; the fonts the drawing asks fontconfig for.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-dejavu-extra, fonts-liberation2")
include(CPack)
