#include <plugins/dyna_processor_variants.h>

#define DP_VARIANT(name, sidechain, mode) \
    name::name(): dyna_processor_base(name##_metadata::metadata, sidechain, mode) {} \
    name::~name() {}

namespace urx
{
    DP_VARIANT(dyna_processor_mono,         false,  PROC_MONO)
    DP_VARIANT(dyna_processor_stereo,       false,  PROC_STEREO)
    DP_VARIANT(dyna_processor_lr,           false,  PROC_LEFT_RIGHT)
    DP_VARIANT(dyna_processor_ms,           false,  PROC_MID_SIDE)
    DP_VARIANT(sc_dyna_processor_mono,      true,   PROC_MONO)
    DP_VARIANT(sc_dyna_processor_stereo,    true,   PROC_STEREO)
    DP_VARIANT(sc_dyna_processor_lr,        true,   PROC_LEFT_RIGHT)
    DP_VARIANT(sc_dyna_processor_ms,        true,   PROC_MID_SIDE)
}
