#ifndef URX_PLUGINS_DYNA_PROCESSOR_VARIANTS_H_
#define URX_PLUGINS_DYNA_PROCESSOR_VARIANTS_H_

#include <metadata/dyna_processor.h>
#include <plugins/dyna_processor.h>

// The eight variants the adapters construct, in the order they search them
// (metadata/variants.def). Each only picks its metadata record, whether it
// has external sidechain inputs and its processing mode.

namespace urx
{
#define URX_VARIANT(name, sidechain, mode) \
    class name: public dyna_processor_base, public name##_metadata \
    { \
        public: \
            name(); \
            virtual ~name() override; \
    };
#include <metadata/variants.def>
#undef URX_VARIANT
}

#endif // URX_PLUGINS_DYNA_PROCESSOR_VARIANTS_H_
