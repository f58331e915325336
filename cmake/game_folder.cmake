# The runnable game folder: the program beside texts/, tutorial/ and config/.
# texts/ and tutorial/ are ours and follow the sources (a changed or new file
# re-runs the configure step); config/ is only made. Nothing a run of the
# game left there (settings, high scores, autosave, records, saves) is ever
# touched by a build.
set(KALVENTIS_GAME_DIR ${CMAKE_BINARY_DIR}/game)

file(MAKE_DIRECTORY ${KALVENTIS_GAME_DIR}/config)
file(GLOB_RECURSE KALVENTIS_GAME_DATA CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/data ${CMAKE_SOURCE_DIR}/data/*)
foreach(file ${KALVENTIS_GAME_DATA})
  configure_file(${CMAKE_SOURCE_DIR}/data/${file} ${KALVENTIS_GAME_DIR}/${file} COPYONLY)
endforeach()
