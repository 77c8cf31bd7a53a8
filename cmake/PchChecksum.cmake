# Writes <GCH>.sum beside a precompiled header: one digest of the headers it was made from (their
# names, under the source or build folder where they live there, and their contents). The compiled
# header holds this checkout's paths, so ccache, told so (sloppiness pch_external_checksum), hashes
# this file in its place and the sources that use it hit the cache in every checkout.
# Run from the build folder: cmake -DNINJA=<ninja> -DGCH=<header.gch, relative> -DSOURCE_DIR=<root>
#   -P PchChecksum.cmake
execute_process(COMMAND ${NINJA} -t deps ${GCH} OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
string(REPLACE "\n" ";" lines "${listing}")
set(deps)
foreach(line IN LISTS lines)
  # The first line names the target; the dependencies follow, one per line, indented.
  if(line MATCHES "^    (.+)$")
    list(APPEND deps "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(failed OR NOT deps)
  # Without the list, no sum: ccache then hashes the compiled header itself.
  file(REMOVE "${GCH}.sum")
  return()
endif()
set(text "")
foreach(dep IN LISTS deps)
  get_filename_component(path "${dep}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  file(SHA256 "${path}" digest)
  file(RELATIVE_PATH inSource "${SOURCE_DIR}" "${path}")
  file(RELATIVE_PATH inBuild "${CMAKE_CURRENT_BINARY_DIR}" "${path}")
  if(NOT inBuild MATCHES "^\\.\\./")
    set(name "build/${inBuild}")
  elseif(NOT inSource MATCHES "^\\.\\./")
    set(name "source/${inSource}")
  else()
    set(name "${path}")
  endif()
  string(APPEND text "${name} ${digest}\n")
endforeach()
string(SHA256 sum "${text}")
file(WRITE "${GCH}.sum" "${sum}\n")
