# Install rules, desktop integration and the Debian package. Included from the top-level
# CMakeLists.txt after icons.cmake, so paths of the build tree are those of the top level.
include(GNUInstallDirs)

set(_pkg ${CMAKE_CURRENT_LIST_DIR})
set(_gen ${CMAKE_BINARY_DIR}/packaging)

# Debian wants the changelog and man page compressed, without a timestamp in the header.
add_custom_command(
  OUTPUT ${_gen}/changelog.gz ${_gen}/rekenregen.1.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_gen}
  COMMAND sh -c "gzip -9nc '${_pkg}/changelog' > '${_gen}/changelog.gz'"
  COMMAND sh -c "gzip -9nc '${_pkg}/rekenregen.1' > '${_gen}/rekenregen.1.gz'"
  DEPENDS ${_pkg}/changelog ${_pkg}/rekenregen.1
  VERBATIM)

add_custom_target(rekenregen_packaging_files ALL
  DEPENDS ${REKENREGEN_ICON_PNGS} ${_gen}/changelog.gz ${_gen}/rekenregen.1.gz)

install(TARGETS rekenregen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${_pkg}/${REKENREGEN_APP_ID}.desktop ${_pkg}/${REKENREGEN_OVERVIEW_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_pkg}/${REKENREGEN_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/assets/rekenregen.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${REKENREGEN_APP_ID}.svg)
install(FILES ${CMAKE_SOURCE_DIR}/assets/rekenregen-overzicht.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${REKENREGEN_OVERVIEW_ID}.svg)
foreach(size ${REKENREGEN_ICON_SIZES})
  install(FILES ${REKENREGEN_ICON_DIR}/${size}x${size}/apps/${REKENREGEN_APP_ID}.png
                ${REKENREGEN_ICON_DIR}/${size}x${size}/apps/${REKENREGEN_OVERVIEW_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${_gen}/rekenregen.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${_pkg}/copyright ${_gen}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/rekenregen)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rekenregen)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Project Rekenregen")
set(CPACK_PACKAGE_CONTACT "Project Rekenregen <rekenregen@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arithmetic trainer for the fourth grade")
set(CPACK_PACKAGE_DESCRIPTION
"Rekenregen is a Dutch-language arithmetic trainer for children in the
fourth grade of a Flemish primary school. The child chooses addition or
subtraction and one of 24 kinds of sums; during a one-minute drill the sums
fall down a picture and the child types the answers. At the end a short
rating appears.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://rekenregen.example.org/")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debian ships no debugging symbols in the program package itself.
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Project Rekenregen <rekenregen@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the program links, found by dpkg-shlibdeps (with their versions) when it is
# there. Without it (dpkg-dev not installed) CPack would quietly leave them all out, so
# packaging/cpack-deb.cmake then writes this list into Depends instead.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_REKENREGEN_LIBRARY_DEPENDS
    "libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6svg6 (>= 6.4), libxcb1, libxcb-randr0, libxkbcommon0, libxkbcommon-x11-0, libstdc++6, libgcc-s1, libc6")
set(CPACK_PROJECT_CONFIG_FILE ${_pkg}/cpack-deb.cmake)
# Loaded at run time as a plugin (the X11 platform), by name (the fonts) or as data (Qt's
# Dutch translation), so dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-translations-l10n, fonts-liberation2, fonts-comic-neue, fonts-adf-baskervald")
include(CPack)
