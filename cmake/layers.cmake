include(${CMAKE_CURRENT_LIST_DIR}/layer_table.cmake)

# The library of one layer folder: kalventis_<layer>. Headers are included
# by their path from the source root ("field/level.h"), so that root is the
# library's include folder, handed on to whatever links it.
function(kalventis_layer_library layer)
  add_library(kalventis_${layer} ${ARGN})
  target_include_directories(kalventis_${layer} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(kalventis_${layer} PUBLIC kalventis_warnings)
  foreach(used ${KALVENTIS_LAYER_USES_${layer}})
    target_link_libraries(kalventis_${layer} PUBLIC kalventis_${used})
  endforeach()
endfunction()

# Writes the links every layer library has now, for the layer_stack test:
# it reads them beside the includes of every source file.
function(kalventis_record_layer_links)
  set(lines "")
  foreach(layer ${KALVENTIS_LAYERS})
    get_target_property(links kalventis_${layer} LINK_LIBRARIES)
    if(NOT links)
      set(links "")
    endif()
    list(JOIN links " " links)
    string(APPEND lines "kalventis_${layer}:${links}\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/layer_links.txt "${lines}")
endfunction()

add_test(NAME layer_stack
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DLINKS=${CMAKE_BINARY_DIR}/layer_links.txt
          -P ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake)
