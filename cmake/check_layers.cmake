# The layer_stack test: fails when a source file includes, or a layer
# library links, anything above its own layer, or when a file above
# platform/ includes a toolkit or operating-system header.
#   cmake -DSOURCE_DIR=<root> -DLINKS=<build>/layer_links.txt -P check_layers.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/layer_table.cmake)

set(faults "")

foreach(layer ${KALVENTIS_LAYERS})
  set(allowed ${layer} ${KALVENTIS_LAYER_USES_${layer}})
  file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
       ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${includes})
      if(line MATCHES "#[ \t]*include[ \t]*\"([^\"/]+)/([^\"]*)\"")
        set(folder ${CMAKE_MATCH_1})
        set(rest ${CMAKE_MATCH_2})
        list(FIND KALVENTIS_LAYERS ${folder} known)
        if(known GREATER -1 AND NOT folder IN_LIST allowed)
          list(APPEND faults "${source}: ${folder}/ lies above ${layer}/: ${line}")
        endif()
        # A backend's insides are its own: the layers see platform.h only.
        if(folder STREQUAL "platform" AND rest MATCHES "/" AND NOT source MATCHES "^platform/")
          list(APPEND faults "${source}: only platform/ itself sees a backend: ${line}")
        endif()
      elseif(NOT layer STREQUAL "platform" AND line MATCHES "#[ \t]*include[ \t]*<([^>]*)>")
        # The toolkit's headers and the operating system's own belong to
        # platform/; the layers above it use standard C++ alone.
        if(CMAKE_MATCH_1 MATCHES "^(Q[A-Za-z]*|Qt[A-Za-z]*/.*|X11/.*|sys/.*|emscripten(/.*|\\.h)|win[a-z0-9]*\\.h|windows\\.h|(unistd|fcntl|pthread|dirent|dlfcn|poll|termios|spawn)\\.h)$")
          list(APPEND faults "${source}: a toolkit or system header above platform/: ${line}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

# The links as configured: kalventis_<layer>:<library>;<library>...
file(STRINGS ${LINKS} link_lines)
foreach(entry ${link_lines})
  if(NOT entry MATCHES "^kalventis_([a-z]+):(.*)$")
    continue()
  endif()
  set(layer ${CMAKE_MATCH_1})
  separate_arguments(links UNIX_COMMAND "${CMAKE_MATCH_2}")
  # kalventis_warnings carries compile options only.
  set(allowed ${KALVENTIS_LAYER_USES_${layer}} warnings)
  foreach(link ${links})
    if(link MATCHES "^kalventis_(.+)$")
      if(NOT CMAKE_MATCH_1 IN_LIST allowed)
        list(APPEND faults "kalventis_${layer} links ${link}, which is not below it")
      endif()
    endif()
  endforeach()
endforeach()

list(LENGTH faults count)
if(count GREATER 0)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "The stack goes upward in ${count} place(s):\n  ${text}")
endif()
message(STATUS "Every include and link goes down the stack")
