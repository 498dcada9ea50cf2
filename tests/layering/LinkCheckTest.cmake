# The link check configured on small trees with one library a layer: links that go down pass,
# an upward link and a cycle stop the configuration with the libraries named.
cmake_minimum_required(VERSION 3.25)

# A tree under WORK/<name>: host, content, study and reader, each an interface library, and a
# second study library; `links` is a list of "from>to" pairs.
function(make_tree name links)
  set(tree ${WORK}/${name})
  file(REMOVE_RECURSE ${tree})
  set(top "cmake_minimum_required(VERSION 3.25)\nproject(${name} LANGUAGES NONE)\n")
  string(APPEND top "include(${ROOT}/cmake/LayerCheck.cmake)\n")
  foreach(layer host content study reader)
    file(WRITE ${tree}/${layer}/CMakeLists.txt "add_library(${layer}_lib INTERFACE)\n")
    string(APPEND top "add_subdirectory(${layer})\n")
  endforeach()
  file(APPEND ${tree}/study/CMakeLists.txt "add_library(study_more_lib INTERFACE)\n")
  foreach(link IN LISTS links)
    string(REPLACE ">" ";" pair ${link})
    list(GET pair 0 from)
    list(GET pair 1 to)
    string(APPEND top "target_link_libraries(${from} INTERFACE ${to})\n")
  endforeach()
  string(APPEND top "bible_check_layers()\n")
  file(WRITE ${tree}/CMakeLists.txt "${top}")
endfunction()

# Configures the tree; fails the test unless the outcome and the message are the expected ones.
function(expect name links should_pass pattern)
  make_tree(${name} "${links}")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK}/${name} -B ${WORK}/${name}/build
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(should_pass AND NOT result EQUAL 0)
    message(FATAL_ERROR "${name}: the configuration failed:\n${output}")
  endif()
  if(NOT should_pass AND result EQUAL 0)
    message(FATAL_ERROR "${name}: the configuration passed:\n${output}")
  endif()
  string(REGEX REPLACE "[ \t\r\n]+" " " flat "${output}")
  if(NOT flat MATCHES "${pattern}")
    message(FATAL_ERROR "${name}: no \"${pattern}\" in:\n${output}")
  endif()
endfunction()

set(down "reader_lib>study_lib;reader_lib>host_lib;study_lib>study_more_lib;study_lib>content_lib;content_lib>host_lib")
expect(downward "${down}" TRUE "Layering: 5 libraries link downward only, with no cycle")
expect(upward "${down};content_lib>study_lib" FALSE
       "content_lib \\(content/\\) links study_lib \\(study/\\), which content/ may not use")
expect(lowest "host_lib>reader_lib" FALSE "host_lib \\(host/\\) links reader_lib \\(reader/\\)")
expect(cycle "${down};study_more_lib>study_lib" FALSE "cycle: study_lib -> study_more_lib -> study_lib")
