/*
 * Supplies a made-up plugin variant whose metadata exists only to give widgets under test
 * something to bind to. An editor built from display_test_metadata offers the ports of the table,
 * and a test picks one by its id, as the file loader tests do with "path", "status" and "wave".
 * The tables are inline constants, so the test sources that include them share one copy.
 */
#ifndef URX_TESTS_UI_GTK2_DISPLAY_PORTS_H_
#define URX_TESTS_UI_GTK2_DISPLAY_PORTS_H_

#include <metadata/plugin_metadata.h>
#include <metadata/port.h>
#include <metadata/units.h>

// Ports of the units and roles the meter, indicator, file loader and graph
// tests need, in a variant of their own.
namespace urx
{
    namespace test
    {
        // The row with the null id ends the list, so new ports go before it. The ids are what
        // tests pass in widget attributes and look ports up by, so renaming one breaks them. The
        // upper end 15.84893 is 10^(24/20), the amplitude of +24 dB.
        inline const port_t display_test_ports[] =
        {
            // A decibel meter from -120 dB to +24 dB, and a linear one from 0 to 10.
            { "dbm",    "dB meter",     UNIT_GAIN_AMP, ROLE_METER,   0x017, 0, 15.84893f, 0, 0, nullptr, nullptr },
            { "lin",    "Linear",       UNIT_NONE,     ROLE_METER,   0x007, 0, 10, 0, 0, nullptr, nullptr },
            { "lin2",   "Linear 2",     UNIT_NONE,     ROLE_METER,   0x007, 0, 10, 0, 0, nullptr, nullptr },
            { "pow",    "Power",        UNIT_GAIN_POW, ROLE_METER,   0x017, 0, 100, 0, 0, nullptr, nullptr },
            { "act",    "Activity",     UNIT_BOOL,     ROLE_CONTROL, 0x000, 0, 1, 1, 0, nullptr, nullptr },
            { "num",    "Number",       UNIT_NONE,     ROLE_CONTROL, 0x000, 0, 0, 0, 0, nullptr, nullptr },
            { "gain",   "Gain",         UNIT_GAIN_AMP, ROLE_CONTROL, 0x01E, 0, 10, 1, 0, nullptr, nullptr },
            { "x",      "X",            UNIT_NONE,     ROLE_CONTROL, 0x006, -1, 1, 0.5f, 0, nullptr, nullptr },
            { "y",      "Y",            UNIT_NONE,     ROLE_CONTROL, 0x006, -1, 1, -0.25f, 0, nullptr, nullptr },
            { "path",   "File",         UNIT_NONE,     ROLE_PATH,    0x000, 0, 0, 0, 0, nullptr, nullptr },
            { "status", "Status",       UNIT_NONE,     ROLE_CONTROL, 0x000, 0, 20, 1, 0, nullptr, nullptr },
            { "length", "Length",       UNIT_NONE,     ROLE_CONTROL, 0x000, 0, 0, 0, 0, nullptr, nullptr },
            { "fadein", "Fade in",      UNIT_NONE,     ROLE_CONTROL, 0x000, 0, 0, 0, 0, nullptr, nullptr },
            { "wave",   "Waveform",     UNIT_NONE,     ROLE_MESH,    0x001, 0, 0, 64, 2, nullptr, nullptr },
            { nullptr,  nullptr,        0,             0,            0,     0, 0, 0, 0, nullptr, nullptr }
        };

        inline const int display_test_classes[] = { -1 };

        // Holds pointers to the two arrays above, which must outlive any editor built from it;
        // their static storage sees to that.
        inline const plugin_metadata_t display_test_metadata =
        {
            "Display test", "Display test", "DT", nullptr, "display_test", "dtst", 0x1,
            0x010000, display_test_classes, display_test_ports, nullptr
        };
    }
}

#endif // URX_TESTS_UI_GTK2_DISPLAY_PORTS_H_
