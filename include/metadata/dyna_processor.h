#ifndef URX_METADATA_DYNA_PROCESSOR_H_
#define URX_METADATA_DYNA_PROCESSOR_H_

#include <metadata/plugin_metadata.h>
#include <metadata/port.h>

// Static description of the eight dynamic processor variants. Host adapters,
// the Turtle generator and the editor read these tables; the plug-in binds
// its ports by walking the same lists, so the order of every list is part of
// the interface. All of it is immutable data with static storage.

namespace urx
{
    // Developer record and category codes (ended by -1) shared by all variants.
    extern const developer_t dyna_processor_developer;
    extern const int         dyna_processor_classes[];

    // Item lists of the enumeration ports; an item's index is the port value.
    extern const char * const dyna_proc_sc_type[];    // sct without external sidechain
    extern const char * const dyna_proc_extsc_type[]; // sct of the sc_ variants
    extern const char * const dyna_proc_sc_modes[];   // scm
    extern const char * const dyna_proc_sc_sources[]; // scs
    extern const char * const dyna_proc_sel_lr[];     // psel of the left/right variants
    extern const char * const dyna_proc_sel_ms[];     // psel of the mid/side variants

    // Port lists, each ended by an entry whose id is null.
#define URX_VARIANT(name, sidechain, mode) \
    extern const port_t name##_ports[];
#include <metadata/variants.def>
#undef URX_VARIANT

    // Channel groupings for hosts, each list ended by a null id.
    extern const port_group_item_t mono_in_group_ports[];
    extern const port_group_item_t mono_out_group_ports[];
    extern const port_group_item_t mono_sidechain_group_ports[];
    extern const port_group_item_t stereo_in_group_ports[];
    extern const port_group_item_t stereo_out_group_ports[];
    extern const port_group_item_t stereo_sidechain_group_portss[];

    extern const port_group_t stereo_plugin_port_groups[];
    extern const port_group_t mono_plugin_sidechain_port_groups[];
    extern const port_group_t stereo_plugin_sidechain_port_groups[];

    // Holder classes: each carries one variant record and is the second base
    // of the matching plug-in class.
    struct dyna_processor_base_metadata
    {
            dyna_processor_base_metadata() {}
    };

#define URX_VARIANT(name, sidechain, mode) \
    struct name##_metadata: public dyna_processor_base_metadata \
    { \
            static const plugin_metadata_t metadata; \
            name##_metadata() {} \
    };
#include <metadata/variants.def>
#undef URX_VARIANT
}

#endif // URX_METADATA_DYNA_PROCESSOR_H_
