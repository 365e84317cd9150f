/*
 * Describes eight variants of one plug-in as constant tables: mono, stereo, left/right and
 * mid/side, each with and without a sidechain input. A metadata record ties names and identifiers
 * to a port list and, except for plain mono, to a table of port groups. A group in turn points to
 * a list of port ids with their channel roles, so the ids here must match those in the port lists.
 * The lists carry no length and end in a marker entry instead.
 */
#include <metadata/dyna_processor.h>

namespace urx
{
    // The tables keep their own column layout.
    // clang-format off
    const developer_t dyna_processor_developer =
    {
        "urx",              // uid
        "urx",              // nick
        "URX Plug-ins",     // name
        "",                 // email
        ""                  // homepage
    };

    // There is no count beside the list, so new entries go before the -1.
    const int dyna_processor_classes[] = { 4, 6, 7, 8, 9, 10, -1 };

    // Channel groupings.
    const port_group_item_t mono_in_group_ports[] =
    {
        { "in",     PGR_CENTER },
        { nullptr,  0 }
    };

    // Reached only through the sidechain table, since the plain mono record has no groups.
    const port_group_item_t mono_out_group_ports[] =
    {
        { "out",    PGR_CENTER },
        { nullptr,  0 }
    };

    const port_group_item_t mono_sidechain_group_ports[] =
    {
        { "sc",     PGR_CENTER },
        { nullptr,  0 }
    };

    // These are the ids of the stereo audio ports, which the left/right and mid/side variants also
    // use.
    const port_group_item_t stereo_in_group_ports[] =
    {
        { "in_l",   PGR_LEFT },
        { "in_r",   PGR_RIGHT },
        { nullptr,  0 }
    };

    const port_group_item_t stereo_out_group_ports[] =
    {
        { "out_l",  PGR_LEFT },
        { "out_r",  PGR_RIGHT },
        { nullptr,  0 }
    };

    const port_group_item_t stereo_sidechain_group_portss[] =
    {
        { "sc_l",   PGR_LEFT },
        { "sc_r",   PGR_RIGHT },
        { nullptr,  0 }
    };

// Shared by both stereo tables, so the plain and sidechain variants keep the same main groups. The
// last field is null because these groups refer to no other group.
#define DP_STEREO_GROUPS \
    { "stereo_in", "Stereo Input", GRP_STEREO, PGF_IN, stereo_in_group_ports, nullptr }, \
    { "stereo_out", "Stereo Output", GRP_STEREO, PGF_OUT, stereo_out_group_ports, nullptr }

// The null id and null item list mark the end of a group table.
#define DP_GROUPS_END \
    { nullptr, nullptr, 0, 0, nullptr, nullptr }

    const port_group_t stereo_plugin_port_groups[] =
    {
        DP_STEREO_GROUPS,
        DP_GROUPS_END
    };

    // The last field of the sidechain group holds the id of the main input group in this same
    // table, so the two must be renamed together.
    const port_group_t mono_plugin_sidechain_port_groups[] =
    {
        { "mono_in", "Mono Input", GRP_MONO, PGF_IN, mono_in_group_ports, nullptr },
        { "mono_out", "Mono Output", GRP_MONO, PGF_OUT, mono_out_group_ports, nullptr },
        { "sidechain_in", "Sidechain Input", GRP_MONO, PGF_SIDECHAIN, mono_sidechain_group_ports, "mono_in" },
        DP_GROUPS_END
    };

    const port_group_t stereo_plugin_sidechain_port_groups[] =
    {
        DP_STEREO_GROUPS,
        { "sidechain_in", "Sidechain Input", GRP_STEREO, PGF_SIDECHAIN, stereo_sidechain_group_portss, "stereo_in" },
        DP_GROUPS_END
    };

// Every variant shares the developer, the version 1.0.0 and the categories.
#define DP_RECORD(name, description, acronym, uid, vst, ladspa, ports, groups) \
    { \
        name, description, acronym, &dyna_processor_developer, uid, vst, ladspa, \
        0x010000, dyna_processor_classes, ports, groups \
    }

    // With one input, one output and no sidechain, this variant passes no group table. Its number
    // 0x4A4B72 starts a run that goes up by one per record to 0x4A4B79, so each record has its
    // own.
    const plugin_metadata_t dyna_processor_mono_metadata::metadata = DP_RECORD(
        "Dynamikprozessor Mono", "Dynamic Processor Mono", "DP1M",
        "dyna_processor_mono", "lqpm", 0x4A4B72,
        dyna_processor_mono_ports, nullptr);

    const plugin_metadata_t dyna_processor_stereo_metadata::metadata = DP_RECORD(
        "Dynamikprozessor Stereo", "Dynamic Processor Stereo", "DP1S",
        "dyna_processor_stereo", "aat9", 0x4A4B73,
        dyna_processor_stereo_ports, stereo_plugin_port_groups);

    const plugin_metadata_t dyna_processor_lr_metadata::metadata = DP_RECORD(
        "Dynamikprozessor LeftRight", "Dynamic Processor LeftRight", "DP1LR",
        "dyna_processor_lr", "hl9g", 0x4A4B74,
        dyna_processor_lr_ports, stereo_plugin_port_groups);

    // Mid and side apply to the controls and meters only: the audio ports are still left and
    // right, so the stereo groups fit.
    const plugin_metadata_t dyna_processor_ms_metadata::metadata = DP_RECORD(
        "Dynamikprozessor MidSide", "Dynamic Processor MidSide", "DP1MS",
        "dyna_processor_ms", "uvrg", 0x4A4B75,
        dyna_processor_ms_ports, stereo_plugin_port_groups);

    // A sidechain record needs its own port list as well as its own groups, because the group
    // table refers to the added sidechain inputs.
    const plugin_metadata_t sc_dyna_processor_mono_metadata::metadata = DP_RECORD(
        "Sidechain-Dynamikprozessor Mono", "Sidechain Dynamic Processor Mono", "SCDP1M",
        "sc_dyna_processor_mono", "apkx", 0x4A4B76,
        sc_dyna_processor_mono_ports, mono_plugin_sidechain_port_groups);

    const plugin_metadata_t sc_dyna_processor_stereo_metadata::metadata = DP_RECORD(
        "Sidechain-Dynamikprozessor Stereo", "Sidechain Dynamic Processor Stereo", "SCDP1S",
        "sc_dyna_processor_stereo", "fqne", 0x4A4B77,
        sc_dyna_processor_stereo_ports, stereo_plugin_sidechain_port_groups);

    const plugin_metadata_t sc_dyna_processor_lr_metadata::metadata = DP_RECORD(
        "Sidechain-Dynamikprozessor LeftRight", "Sidechain Dynamic Processor LeftRight", "SCDP1LR",
        "sc_dyna_processor_lr", "sxmi", 0x4A4B78,
        sc_dyna_processor_lr_ports, stereo_plugin_sidechain_port_groups);

    const plugin_metadata_t sc_dyna_processor_ms_metadata::metadata = DP_RECORD(
        "Sidechain-Dynamikprozessor MidSide", "Sidechain Dynamic Processor MidSide", "SCDP1MS",
        "sc_dyna_processor_ms", "fcj9", 0x4A4B79,
        sc_dyna_processor_ms_ports, stereo_plugin_sidechain_port_groups);
    // clang-format on
}
