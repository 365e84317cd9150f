#ifndef URX_PLUGINS_DYNA_PROCESSOR_VARIANTS_H_
#define URX_PLUGINS_DYNA_PROCESSOR_VARIANTS_H_

#include <metadata/dyna_processor.h>
#include <plugins/dyna_processor.h>

// The eight variants the adapters construct, in the order they search them.
// Each only picks its metadata record, whether it has external sidechain
// inputs and its processing mode (see dyna_processor_variants.cpp).

#define URX_DYNA_PROCESSOR_VARIANT(name) \
    class name: public dyna_processor_base, public name##_metadata \
    { \
        public: \
            name(); \
            virtual ~name() override; \
    };

namespace urx
{
    URX_DYNA_PROCESSOR_VARIANT(dyna_processor_mono)
    URX_DYNA_PROCESSOR_VARIANT(dyna_processor_stereo)
    URX_DYNA_PROCESSOR_VARIANT(dyna_processor_lr)
    URX_DYNA_PROCESSOR_VARIANT(dyna_processor_ms)
    URX_DYNA_PROCESSOR_VARIANT(sc_dyna_processor_mono)
    URX_DYNA_PROCESSOR_VARIANT(sc_dyna_processor_stereo)
    URX_DYNA_PROCESSOR_VARIANT(sc_dyna_processor_lr)
    URX_DYNA_PROCESSOR_VARIANT(sc_dyna_processor_ms)
}

#undef URX_DYNA_PROCESSOR_VARIANT

#endif // URX_PLUGINS_DYNA_PROCESSOR_VARIANTS_H_
