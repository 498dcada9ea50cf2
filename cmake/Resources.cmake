# bible_add_resources(TARGET <target> SCRIPT <file.rc> [DEPENDS <files>...]): compiles a
# resource script at build time into a C++ table and links it into the target. Files
# the script reads (headers, data files, bitmaps) are found through the compiler's
# dependency file; DEPENDS adds any others.
function(bible_add_resources)
  cmake_parse_arguments(R "" "TARGET;SCRIPT" "DEPENDS" ${ARGN})
  if(NOT R_TARGET OR NOT R_SCRIPT)
    message(FATAL_ERROR "bible_add_resources needs TARGET and SCRIPT")
  endif()
  get_filename_component(script "${R_SCRIPT}" ABSOLUTE)
  get_filename_component(stem "${script}" NAME_WE)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${R_TARGET}_${stem}_resources.cpp")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND rc "${script}" -o "${output}" --depfile "${output}.d"
    DEPENDS rc "${script}" ${R_DEPENDS}
    DEPFILE "${output}.d"
    COMMENT "Compiling resources ${stem}.rc for ${R_TARGET}"
    VERBATIM)
  target_sources(${R_TARGET} PRIVATE "${output}")
  target_link_libraries(${R_TARGET} PRIVATE host_resources)
endfunction()

# Every resource script of the reader program. A test that runs the whole program links them
# all through bible_add_reader_resources, so that a form the program can open is there too.
set(BIBLE_READER_RESOURCE_SCRIPTS
    catalogue drawing fonts_and_styles gadgets_a gadgets_b navigation reader_alerts versification
    mainform mainform_alerts reading annotations ribbons_notes study concordance explorer morphology prefs about)

# bible_add_reader_resources(TARGET <target>): links every reader resource script into target.
function(bible_add_reader_resources)
  cmake_parse_arguments(R "" "TARGET" "" ${ARGN})
  foreach(script ${BIBLE_READER_RESOURCE_SCRIPTS})
    bible_add_resources(TARGET ${R_TARGET} SCRIPT ${CMAKE_SOURCE_DIR}/resources/bible/${script}.rc)
  endforeach()
endfunction()
