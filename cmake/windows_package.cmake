# The Windows packages of the cross build, from a clean copy of the game
# folder (no player's files from test runs): a portable zip and the NSIS
# installer Kalventis-<version>-setup.exe.
set(KALVENTIS_STAGE ${CMAKE_BINARY_DIR}/package/Kalventis)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(KALVENTIS_PORTABLE_ZIP ${CMAKE_BINARY_DIR}/Kalventis-${PROJECT_VERSION}-portable.zip)
set(KALVENTIS_SETUP ${CMAKE_BINARY_DIR}/Kalventis-${PROJECT_VERSION}-setup.exe)
set(KALVENTIS_NSIS_SCRIPT ${PROJECT_SOURCE_DIR}/packaging/windows/kalventis.nsi)
file(GLOB_RECURSE KALVENTIS_PACKAGED_DATA CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/texts/* ${PROJECT_SOURCE_DIR}/data/tutorial/*)

add_custom_command(OUTPUT ${KALVENTIS_PORTABLE_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${KALVENTIS_STAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KALVENTIS_STAGE}/config
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:kalventis> ${KALVENTIS_STAGE}/
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/data/texts ${KALVENTIS_STAGE}/texts
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/data/tutorial ${KALVENTIS_STAGE}/tutorial
  COMMAND ${CMAKE_COMMAND} -E tar cf ${KALVENTIS_PORTABLE_ZIP} --format=zip Kalventis
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/package
  DEPENDS kalventis ${KALVENTIS_PACKAGED_DATA}
  COMMENT "Packing ${KALVENTIS_PORTABLE_ZIP}"
  VERBATIM)
add_custom_target(windows_zip ALL DEPENDS ${KALVENTIS_PORTABLE_ZIP})

# Windows wants four numbers in a version resource.
set(KALVENTIS_VERSION4 "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0")
find_program(KALVENTIS_MAKENSIS makensis)
if(KALVENTIS_MAKENSIS)
  add_custom_command(OUTPUT ${KALVENTIS_SETUP}
    COMMAND ${KALVENTIS_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DVERSION4=${KALVENTIS_VERSION4}
            -DGAME_DIR=${KALVENTIS_STAGE}
            -DICON=${PROJECT_SOURCE_DIR}/resources/kalventis.ico -DOUT_FILE=${KALVENTIS_SETUP} ${KALVENTIS_NSIS_SCRIPT}
    DEPENDS ${KALVENTIS_PORTABLE_ZIP} ${KALVENTIS_NSIS_SCRIPT}
    COMMENT "Building ${KALVENTIS_SETUP}"
    VERBATIM)
  add_custom_target(windows_installer ALL DEPENDS ${KALVENTIS_SETUP})
else()
  message(STATUS "makensis not found: no Windows installer")
endif()
