/*
 * Constant port descriptions: a list of two UI ports, closed by an entry with a null id, and a
 * latency output.
 */
#include <metadata/shared_ports.h>

#include <stddef.h>
#include <metadata/units.h>

namespace urx
{
    const port_t lv2_atom_ports[] = {
        { "in_ui", "UI Input", UNIT_NONE, ROLE_UI, 0, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr },
        { "out_ui", "UI Output", UNIT_NONE, ROLE_UI, FLAG_OUTPUT, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr },
        { nullptr, nullptr, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr }
    };

    // A single port without a closing entry, so it cannot be passed to port_list_size.
    const port_t lv2_latency_port = {
        "out_latency", "Latency OUT", UNIT_NONE, ROLE_CONTROL,
        FLAG_OUTPUT | FLAG_UPPER | FLAG_LOWER | FLAG_INTEGER,
        0.0f, 192000.0f, 0.0f, 0.0f, nullptr, nullptr
    };
}
