/*
 * Generates the variants' constructors and destructors from one list.
 */
#include <plugins/dyna_processor_variants.h>

namespace urx
{
// Each listed name needs a matching name_metadata::metadata.
#define URX_VARIANT(name, sidechain, mode) \
    name::name(): dyna_processor_base(name##_metadata::metadata, sidechain, mode) {} \
    name::~name() {}
#include <metadata/variants.def>
#undef URX_VARIANT
}
