#ifndef URX_METADATA_PLUGIN_METADATA_H_
#define URX_METADATA_PLUGIN_METADATA_H_

#include <stdint.h>
#include <metadata/port.h>

namespace urx
{
    struct developer_t
    {
            const char *uid;
            const char *nick;
            const char *name;
            const char *email;
            const char *homepage;
    };

    enum port_group_type_t
    {
        GRP_MONO   = 0,
        GRP_STEREO = 1
    };

    enum port_group_flag_t
    {
        PGF_IN        = 0,
        PGF_OUT       = 1,
        PGF_SIDECHAIN = 2
    };

    enum port_group_role_t
    {
        PGR_CENTER = 0, // centre or mono
        PGR_LEFT   = 3,
        PGR_RIGHT  = 8
    };

    // One port of a channel grouping; a list ends with a null id.
    struct port_group_item_t
    {
            const char *id;
            int32_t     role;
    };

    // A channel grouping; a list ends with a null id.
    struct port_group_t
    {
            const char              *id;
            const char              *name;
            int32_t                  type;
            int32_t                  flags;
            const port_group_item_t *items;
            const char              *parent_id; // group a sidechain belongs to, or null
    };

    // Static description of one plug-in variant.
    struct plugin_metadata_t
    {
            const char         *name;
            const char         *description;
            const char         *acronym;
            const developer_t  *developer;
            const char         *lv2_uid;
            const char         *vst_uid;
            uint32_t            ladspa_id;
            uint32_t            version; // major << 16 | minor << 8 | micro
            const int          *classes; // ended by -1
            const port_t       *ports;
            const port_group_t *port_groups; // or null
    };
}

#endif // URX_METADATA_PLUGIN_METADATA_H_
