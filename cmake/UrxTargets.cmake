# Helpers that turn the folder layout into targets, so that adding a source
# or a test file needs no edit of a CMake file.

set(URX_INCLUDE_DIR ${PROJECT_SOURCE_DIR}/include)

# urx_glob(<var> <dir> [EXCLUDE <regex>...]): every .cpp below <dir>.
function(urx_glob var dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(re IN LISTS ARG_EXCLUDE)
    list(FILTER files EXCLUDE REGEX "${re}")
  endforeach()
  set(${var} ${files} PARENT_SCOPE)
endfunction()

# urx_add_tests(<dir> LIBS <libs...> LABELS <labels...> [EXCLUDE <regex>...]
#               [FILE_LABELS <file stem>=<label>[,<label>...]...]): one
# GoogleTest executable per *_test.cpp below <dir>, named after its path.
# Every test carries LABELS, the label of its area (dsp, core, ui, lv2,
# ...); FILE_LABELS adds labels to the tests of one file, "gui" for those
# that need a display, "hosts" for those that drive a real host program
# (e.g. FILE_LABELS lv2_hosts_test=hosts).
function(urx_add_tests dir)
  cmake_parse_arguments(ARG "" "" "LIBS;LABELS;EXCLUDE;FILE_LABELS" ${ARGN})
  if(NOT ARG_LABELS)
    message(FATAL_ERROR "urx_add_tests(${dir}): the tests need the LABELS of their area")
  endif()
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  foreach(re IN LISTS ARG_EXCLUDE)
    list(FILTER files EXCLUDE REGEX "${re}")
  endforeach()
  foreach(file IN LISTS files)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${file})
    string(REGEX REPLACE "\\.cpp$" "" name ${rel})
    string(REPLACE "/" "_" name ${name})
    get_filename_component(stem ${file} NAME_WE)
    set(labels ${ARG_LABELS})
    foreach(entry IN LISTS ARG_FILE_LABELS)
      if(entry MATCHES "^${stem}=(.+)$")
        string(REPLACE "," ";" more "${CMAKE_MATCH_1}")
        list(APPEND labels ${more})
      endif()
    endforeach()
    add_executable(${name} ${file})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main)
    # The discovery script takes a list of labels apart: the labels are
    # set on the discovered tests (listed in <name>_TESTS) by a file that
    # CTest reads after the discovery's own.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
    set(label_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
    file(WRITE ${label_file}
      "if(DEFINED ${name}_TESTS)\n"
      "  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${labels}\")\n"
      "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${label_file})
  endforeach()
endfunction()

# urx_add_benchmarks(<dir> LIBS <libs...>): one Google Benchmark executable
# per *_bench.cpp below <dir>.
function(urx_add_benchmarks dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${dir}/*_bench.cpp)
  foreach(file IN LISTS files)
    get_filename_component(name ${file} NAME_WE)
    add_executable(${name} ${file})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark_main)
    list(APPEND names ${name})
  endforeach()
  set(URX_BENCHMARKS ${names} PARENT_SCOPE)
endfunction()

# urx_area_library(<name> <sources...>): a static library of one area that
# every deliverable links in; an area without sources yet is an interface
# library, so that the others still configure.
function(urx_area_library name)
  if(ARGN)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${URX_INCLUDE_DIR})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${URX_INCLUDE_DIR})
  endif()
endfunction()

# urx_area_link(<name> <libs...>): what an area library needs, passed on to
# whoever links it.
function(urx_area_link name)
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${name} INTERFACE ${ARGN})
  else()
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# urx_plugin_module(<target> ENTRY <source> LINK <library> MAP <version script>
#                   OUTPUT_DIR <folder>): a plug-in library as hosts load it
# ("<target>.so", no "lib" prefix). The version script keeps every symbol but
# the host entry points local, so two of our libraries in one host process
# never bind to each other.
function(urx_plugin_module target)
  cmake_parse_arguments(ARG "" "ENTRY;LINK;MAP;OUTPUT_DIR" "" ${ARGN})
  add_library(${target} MODULE ${ARG_ENTRY})
  target_link_libraries(${target} PRIVATE ${ARG_LINK})
  target_link_options(${target} PRIVATE -Wl,--version-script=${ARG_MAP} -Wl,--no-undefined)
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${target}
    LINK_DEPENDS ${ARG_MAP}
    LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIR})
endfunction()
