# URX_VARIANTS: the identifiers of the eight variants in the fixed order,
# read from the one list the code expands (include/metadata/variants.def), for
# tests and deliverables made per variant.

set(URX_VARIANTS_DEF ${PROJECT_SOURCE_DIR}/include/metadata/variants.def)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${URX_VARIANTS_DEF})
file(STRINGS ${URX_VARIANTS_DEF} urx_variant_lines REGEX "^URX_VARIANT\\(")
set(URX_VARIANTS "")
foreach(line IN LISTS urx_variant_lines)
  string(REGEX REPLACE "^URX_VARIANT\\(([a-z0-9_]+),.*$" "\\1" variant "${line}")
  list(APPEND URX_VARIANTS ${variant})
endforeach()
list(LENGTH URX_VARIANTS urx_variant_count)
if(NOT urx_variant_count EQUAL 8)
  message(FATAL_ERROR "Expected 8 variants in ${URX_VARIANTS_DEF}, found ${urx_variant_count}")
endif()
unset(urx_variant_lines)
unset(urx_variant_count)
