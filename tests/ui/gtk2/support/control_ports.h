#ifndef URX_TESTS_UI_GTK2_SUPPORT_CONTROL_PORTS_H_
#define URX_TESTS_UI_GTK2_SUPPORT_CONTROL_PORTS_H_

#include <metadata/plugin_metadata.h>

namespace urx
{
    namespace test
    {
        // Ports of every kind the controls treat differently: linear,
        // decibel, logarithmic (also ending at or below 0), enumerations,
        // boolean, trigger.
        extern const port_t             control_test_ports[];
        extern const plugin_metadata_t  control_test_metadata;

        // The value names of the enumerations "mode" and "shifted".
        extern const char * const       control_test_modes[];
    }
}

#endif // URX_TESTS_UI_GTK2_SUPPORT_CONTROL_PORTS_H_
