#ifndef URX_METADATA_PORT_H_
#define URX_METADATA_PORT_H_

#include <stdint.h>

namespace urx
{
    enum port_role_t
    {
        ROLE_UI       = 0, // editor communication (LV2 atom ports); no port object
        ROLE_AUDIO    = 1,
        ROLE_CONTROL  = 2,
        ROLE_METER    = 3,
        ROLE_MESH     = 4, // float curves from processing to the editor
        ROLE_PATH     = 5, // file path chosen in the editor
        ROLE_MIDI     = 6,
        ROLE_PORT_SET = 7 // selector whose rows are instantiated from members
    };

    enum port_flag_t
    {
        FLAG_OUTPUT   = 0x001,
        FLAG_UPPER    = 0x002, // max is valid
        FLAG_LOWER    = 0x004, // min is valid
        FLAG_STEP     = 0x008, // step is valid
        FLAG_LOG      = 0x010,
        FLAG_INTEGER  = 0x020,
        FLAG_TRIGGER  = 0x040,
        FLAG_GROWING  = 0x080, // port-set row: default rises with the row
        FLAG_LOWERING = 0x100, // port-set row: default falls with the row
        FLAG_PEAK     = 0x200  // keeps the largest magnitude until read
    };

    // Static description of one port. A port list ends with an entry whose
    // id is null. For mesh ports start is the number of floats per buffer
    // and step the number of buffers.
    struct port_t
    {
            const char         *id;
            const char         *name;
            int32_t             unit;
            int32_t             role;
            int32_t             flags;
            float               min;
            float               max;
            float               start;
            float               step;
            const char * const *items;   // null-terminated value names, or null
            const port_t       *members; // port set: member list of one row
    };
}

#endif // URX_METADATA_PORT_H_
