include(${CMAKE_CURRENT_LIST_DIR}/layer_table.cmake)

# The library of one layer folder: kalventis_<layer>. Headers are included
# by their path from the source root ("field/level.h"), but each library
# hands on a root of its own that holds nothing but its folder (a link into
# the source tree): a layer finds "other/x.h" or <other/x.h> only when it
# links other/. A relative "../other/x.h" needs no include path, so every
# compile of a layer's file also reads the compiler's dependency file and
# fails on a header of a layer it may not use (cmake/check_depfile.sh).
function(kalventis_layer_library layer)
  add_library(kalventis_${layer} ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/layer-include/${layer})
  file(MAKE_DIRECTORY ${root})
  file(REMOVE ${root}/${layer})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${layer} ${root}/${layer} SYMBOLIC)
  target_include_directories(kalventis_${layer} PUBLIC ${root})
  target_link_libraries(kalventis_${layer} PUBLIC kalventis_warnings)
  foreach(used ${KALVENTIS_LAYER_USES_${layer}})
    target_link_libraries(kalventis_${layer} PUBLIC kalventis_${used})
  endforeach()
  list(JOIN KALVENTIS_LAYER_USES_${layer} "," allowed)
  set_property(TARGET kalventis_${layer} PROPERTY CXX_COMPILER_LAUNCHER
               bash ${PROJECT_SOURCE_DIR}/cmake/check_depfile.sh ${PROJECT_SOURCE_DIR} ${layer} "${layer},${allowed}")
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
