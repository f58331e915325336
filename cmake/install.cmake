# Installing the game on a Linux desktop, and the .deb that does it.
#
#   <prefix>/lib/kalventis/        the program with texts/ and tutorial/
#   <prefix>/games/kalventis       a link to it, the command on the PATH
#   <prefix>/share/man/man6/       the manual page
#   <prefix>/share/doc/kalventis/  the copyright and the Debian changelog
#   <prefix>/share/applications/   the desktop entry
#   <prefix>/share/metainfo/       the AppStream description
#   <prefix>/share/icons/hicolor/  the icon, 16 to 256 pixels
#
# The program finds texts/ and tutorial/ beside its own file. No config/ is
# installed, so the player's files go to the user's data folder.
include(GNUInstallDirs)

set(KALVENTIS_APP_ID org.kalventis.Kalventis)
# Not CMAKE_INSTALL_LIBDIR, which is lib/<triplet> on Debian: the program's
# folder is private, so plain lib/ is enough and the same everywhere.
set(KALVENTIS_PROGRAM_DIR lib/kalventis)

install(TARGETS kalventis RUNTIME DESTINATION ${KALVENTIS_PROGRAM_DIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/texts ${PROJECT_SOURCE_DIR}/data/tutorial
        DESTINATION ${KALVENTIS_PROGRAM_DIR})
# A relative link, so the tree can be unpacked under any prefix.
set(KALVENTIS_COMMAND_LINK ${CMAKE_BINARY_DIR}/install-link/kalventis)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install-link)
file(CREATE_LINK ../${KALVENTIS_PROGRAM_DIR}/kalventis ${KALVENTIS_COMMAND_LINK} SYMBOLIC)
# Debian keeps games' commands in games/ beside bin/.
install(FILES ${KALVENTIS_COMMAND_LINK} DESTINATION games)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/${KALVENTIS_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${KALVENTIS_APP_ID}.metainfo.xml
               ${CMAKE_BINARY_DIR}/packaging/${KALVENTIS_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${KALVENTIS_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon at every size of the theme, drawn by the program's own code.
set(KALVENTIS_ICON_SIZES 16 22 24 32 48 64 128 256)
set(KALVENTIS_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(KALVENTIS_ICONS "")
foreach(size ${KALVENTIS_ICON_SIZES})
  list(APPEND KALVENTIS_ICONS ${KALVENTIS_ICON_DIR}/${size}.png)
  install(FILES ${KALVENTIS_ICON_DIR}/${size}.png RENAME ${KALVENTIS_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_command(OUTPUT ${KALVENTIS_ICONS}
  COMMAND kalventis_icongen ${KALVENTIS_ICON_DIR} ${KALVENTIS_ICON_SIZES}
  DEPENDS kalventis_icongen
  COMMENT "Drawing the program icon"
  VERBATIM)
add_custom_target(kalventis_icons ALL DEPENDS ${KALVENTIS_ICONS})

# The manual page, the copyright and the changelog, compressed as Debian
# wants them (gzip -9n: no name or time inside, so a rebuild is the same).
set(KALVENTIS_MAINTAINER "Kalventis team <team@kalventis.org>")
set(KALVENTIS_DOC_DIR ${CMAKE_BINARY_DIR}/packaging/doc)
configure_file(${PROJECT_SOURCE_DIR}/packaging/kalventis.6 ${KALVENTIS_DOC_DIR}/kalventis.6 @ONLY)
add_custom_command(OUTPUT ${KALVENTIS_DOC_DIR}/changelog
  COMMAND ${CMAKE_COMMAND} -DCHANGELOG=${PROJECT_SOURCE_DIR}/CHANGELOG.md -DVERSION=${PROJECT_VERSION}
          "-DMAINTAINER=${KALVENTIS_MAINTAINER}" -DOUTPUT=${KALVENTIS_DOC_DIR}/changelog
          -P ${PROJECT_SOURCE_DIR}/cmake/debian_changelog.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/cmake/debian_changelog.cmake
  COMMENT "Writing the Debian changelog from CHANGELOG.md"
  VERBATIM)
foreach(doc kalventis.6 changelog)
  add_custom_command(OUTPUT ${KALVENTIS_DOC_DIR}/${doc}.gz
    COMMAND gzip -9n -c ${KALVENTIS_DOC_DIR}/${doc} > ${KALVENTIS_DOC_DIR}/${doc}.gz
    DEPENDS ${KALVENTIS_DOC_DIR}/${doc})
endforeach()
add_custom_target(kalventis_docs ALL DEPENDS ${KALVENTIS_DOC_DIR}/kalventis.6.gz ${KALVENTIS_DOC_DIR}/changelog.gz)
install(FILES ${KALVENTIS_DOC_DIR}/kalventis.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${KALVENTIS_DOC_DIR}/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/kalventis)

# cpack -G DEB: the dependencies from the program's libraries, plus the
# toolkit's own translations, which its dialogs need in the four languages.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kalventis)
set(CPACK_PACKAGE_VENDOR "The Kalventis developers")
set(CPACK_PACKAGE_CONTACT "${KALVENTIS_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "bomb-finding puzzle on fields of two to ten dimensions")
set(CPACK_PACKAGE_DESCRIPTION "Kalventis is a single-player puzzle: a hidden field holds bombs, every opened
cell shows how many bombs lie around it, and the game is won when every cell
without a bomb is open. Its fields have two to ten dimensions, drawn as
tables inside tables.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-translations-l10n)
set(CPACK_STRIP_FILES ON)
include(CPack)
