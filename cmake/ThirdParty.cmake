# Debian's libraries that the host layer calls, each as one interface target `bible_<name>`.
#
# A program whose BIBLE_STATIC_THIRD_PARTY property is on links them from their static
# archives; every other target links the shared libraries. A program linked statically has
# no libraries for the loader to map and no symbols to bind at its start, which is most of
# the time a short run like the installer's spends before its first line of its own.

pkg_check_modules(LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)
find_package(PNG REQUIRED)
find_package(litehtml CONFIG REQUIRED)

# The static archive of each named library, in the order given, each where it is last named:
# an archive must come after every archive that calls it. The C library's own parts stay
# shared.
function(_bible_static_archives out)
  set(archives "")
  foreach(name IN LISTS ARGN)
    if(name MATCHES "^(m|dl|pthread|rt|c)$")
      continue()
    endif()
    find_library(BIBLE_STATIC_ARCHIVE_${name} NAMES lib${name}.a)
    if(NOT BIBLE_STATIC_ARCHIVE_${name})
      message(FATAL_ERROR "no static archive of lib${name} (lib${name}.a): install its -dev package")
    endif()
    list(APPEND archives ${BIBLE_STATIC_ARCHIVE_${name}})
  endforeach()
  list(REVERSE archives)
  list(REMOVE_DUPLICATES archives)
  list(REVERSE archives)
  set(${out} ${archives} PARENT_SCOPE)
endfunction()

# bible_<name>: `shared` for most targets, the archives of the static library names otherwise.
function(_bible_third_party name shared)
  _bible_static_archives(archives ${ARGN})
  set(static_wanted "$<BOOL:$<TARGET_PROPERTY:BIBLE_STATIC_THIRD_PARTY>>")
  add_library(bible_${name} INTERFACE)
  # The headers are the same either way; only what is linked differs.
  target_include_directories(bible_${name} INTERFACE $<TARGET_PROPERTY:${shared},INTERFACE_INCLUDE_DIRECTORIES>)
  target_link_libraries(bible_${name} INTERFACE "$<IF:${static_wanted},${archives},${shared}>"
                        "$<${static_wanted}:m;${CMAKE_DL_LIBS}>")
endfunction()

# Each static archive list names what the library needs after it, as pkg-config --static does.
_bible_third_party(xml2 PkgConfig::LIBXML2 ${LIBXML2_STATIC_LIBRARIES})
_bible_third_party(freetype PkgConfig::FREETYPE ${FREETYPE_STATIC_LIBRARIES})
_bible_third_party(fribidi PkgConfig::FRIBIDI ${FRIBIDI_STATIC_LIBRARIES})
_bible_third_party(png PNG::PNG png16 z)
_bible_third_party(litehtml litehtml litehtml gumbo)

# The program links Debian's libraries from their static archives.
function(bible_link_third_party_statically target)
  set_target_properties(${target} PROPERTIES BIBLE_STATIC_THIRD_PARTY ON)
endfunction()
