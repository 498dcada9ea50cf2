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
