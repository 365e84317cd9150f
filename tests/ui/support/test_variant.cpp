/*
 * Static tables that describe a made-up plugin for the editor tests. The metadata object at the
 * end points to the port table and the class list, and the two enum ports point to the item lists.
 * Nothing is copied or computed here, so all the arrays must live as long as the program.
 */
#include <ui/support/test_variant.h>

#include <metadata/units.h>

namespace urx
{
    namespace test
    {
        // Each item list ends with nullptr, as it carries no count: "mode" has four choices and
        // "sel" three.
        static const char * const modes[]   = { "Zero", "One", "Two", "Three", nullptr };
        static const char * const sels[]    = { "A", "B", "C", nullptr };

        // The entry with the null id ends the table, so new ports go above it. Siblings start from
        // different numbers (abc_0 to abc_2 carry 10, 11 and 12), which lets a test notice a
        // mixed-up lookup. The extern declaration in the header gives this const array external
        // linkage; without it the name would be local to this unit.
        const port_t test_variant_ports[] =
        {
            { "in",      "Input",       UNIT_NONE,     ROLE_AUDIO,   0x000, 0, 0, 0, 0, nullptr, nullptr },
            { "enabled", "Enabled",     UNIT_BOOL,     ROLE_CONTROL, 0x000, 0, 0, 1, 0, nullptr, nullptr },
            { "mode",    "Mode",        UNIT_ENUM,     ROLE_CONTROL, 0x000, 0, 0, 0, 0, modes, nullptr },
            { "gain",    "Gain",        UNIT_GAIN_AMP, ROLE_CONTROL, 0x01E, 0, 10, 1, 0.1f, nullptr, nullptr },
            { "time",    "Time",        UNIT_MS,       ROLE_CONTROL, 0x01E, 0, 5000, 20, 0.01f, nullptr, nullptr },
            { "count",   "Count",       UNIT_NONE,     ROLE_CONTROL, 0x026, 0, 16, 4, 0, nullptr, nullptr },
            { "samples", "Samples",     UNIT_SAMPLES,  ROLE_CONTROL, 0x006, 0, 1000, 0, 0, nullptr, nullptr },
            { "sel",     "Selector",    UNIT_ENUM,     ROLE_CONTROL, 0x000, 0, 0, 0, 0, sels, nullptr },
            { "g0",      "Gain 0",      UNIT_GAIN_AMP, ROLE_CONTROL, 0x01E, 0, 10, 0.5f, 0.1f, nullptr, nullptr },
            { "g1",      "Gain 1",      UNIT_GAIN_AMP, ROLE_CONTROL, 0x01E, 0, 10, 2, 0.1f, nullptr, nullptr },
            { "abc_0",   "Abc 0",       UNIT_NONE,     ROLE_CONTROL, 0x006, 0, 100, 10, 0, nullptr, nullptr },
            { "abc_1",   "Abc 1",       UNIT_NONE,     ROLE_CONTROL, 0x006, 0, 100, 11, 0, nullptr, nullptr },
            { "abc_2",   "Abc 2",       UNIT_NONE,     ROLE_CONTROL, 0x006, 0, 100, 12, 0, nullptr, nullptr },
            { "x_1_2",   "X 1 2",       UNIT_NONE,     ROLE_CONTROL, 0x006, 0, 100, 12, 0, nullptr, nullptr },
            { "ui:odd",  "Odd host id", UNIT_NONE,     ROLE_CONTROL, 0x000, 0, 1, 0, 0, nullptr, nullptr },
            { "file",    "File",        UNIT_NONE,     ROLE_PATH,    0x000, 0, 0, 0, 0, nullptr, nullptr },
            { "level",   "Level",       UNIT_GAIN_AMP, ROLE_METER,   0x017, 0, 10, 0, 0, nullptr, nullptr },
            { "graph",   "Graph",       UNIT_NONE,     ROLE_MESH,    0x001, 0, 0, 16, 2, nullptr, nullptr },
            { nullptr,   nullptr,       0,             0,            0,     0, 0, 0, 0, nullptr, nullptr }
        };

        // Holds just -1, so no class is listed.
        static const int classes[] = { -1 };

        const plugin_metadata_t test_variant_metadata =
        {
            "Testprozessor", "Test Processor", "TP1", nullptr, "test_variant", "tstv", 0x123456,
            0x010203, classes, test_variant_ports, nullptr
        };
    }
}
