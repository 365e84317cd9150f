/*
 * Defines the ports that tests of controls can run against and the plugin description that carries
 * them. The rows cover linear, logarithmic, decibel, enumerated and switch ports, with odd ranges
 * added on purpose. Everything is constant, static data: the description refers to the port array,
 * and its enumerated rows refer to the name lists, so these are defined in the opposite order.
 */
#include <ui/gtk2/support/control_ports.h>

#include <metadata/units.h>

namespace urx
{
    namespace test
    {
        // Used by both mode and shifted. The null entry ends the list, so a new name goes before
        // it.
        const char * const control_test_modes[]     = { "Peak", "RMS", "Low-Pass", "Uniform", nullptr };
        static const char * const single_item[]     = { "Only", nullptr };

        // Tests find a row by its id. The row with a null id ends the table and must stay last.
        // mode starts at 1 although its max is 0, so the upper end of an enumerated row is not in
        // that column.
        const port_t control_test_ports[] =
        {
            // id          name            unit           role          flags  min       max        start  step
            { "lin",       "Linear",       UNIT_NONE,     ROLE_CONTROL, 0x00E, -10.0f,   10.0f,     0.0f,  0.05f, nullptr, nullptr },
            { "level",     "Level",        UNIT_GAIN_AMP, ROLE_CONTROL, 0x01E, 0.00025f, 15.84893f, 1.0f,  0.05f, nullptr, nullptr },
            { "power",     "Power",        UNIT_GAIN_POW, ROLE_CONTROL, 0x01E, 0.0f,     10.0f,     1.0f,  0.1f,  nullptr, nullptr },
            { "time",      "Time",         UNIT_MS,       ROLE_CONTROL, 0x01E, 0.0f,     5000.0f,   20.0f, 0.01f, nullptr, nullptr },
            { "mode",      "Mode",         UNIT_ENUM,     ROLE_CONTROL, 0x000, 0.0f,     0.0f,      1.0f,  0.0f,  control_test_modes, nullptr },
            { "shifted",   "Shifted",      UNIT_ENUM,     ROLE_CONTROL, 0x004, 2.0f,     0.0f,      2.0f,  0.0f,  control_test_modes, nullptr },
            { "single",    "Single",       UNIT_ENUM,     ROLE_CONTROL, 0x000, 0.0f,     0.0f,      0.0f,  0.0f,  single_item, nullptr },
            { "on",        "On",           UNIT_BOOL,     ROLE_CONTROL, 0x000, 0.0f,     0.0f,      0.0f,  0.0f,  nullptr, nullptr },
            { "clear",     "Clear",        UNIT_BOOL,     ROLE_CONTROL, 0x040, 0.0f,     0.0f,      0.0f,  0.0f,  nullptr, nullptr },
            // Logarithmic and decibel scales that end at or below 0.
            { "negative",  "Negative",     UNIT_NONE,     ROLE_CONTROL, 0x01E, -10.0f,   -1.0f,     -5.0f, 0.01f, nullptr, nullptr },
            { "cut",       "Cut",          UNIT_DB,       ROLE_CONTROL, 0x01E, -1.0f,    0.0f,      -0.5f, 0.1f,  nullptr, nullptr },
            { "stepless",  "Stepless",     UNIT_NONE,     ROLE_CONTROL, 0x00E, 0.0f,     4.0f,      1.0f,  0.0f,  nullptr, nullptr },
            { nullptr,     nullptr,        0,             0,            0,     0.0f,     0.0f,      0.0f,  0.0f,  nullptr, nullptr }
        };

        static const int classes[] = { -1 };

        // Refers to the arrays above without copying their rows, so a port added there appears
        // here too.
        const plugin_metadata_t control_test_metadata =
        {
            "Reglertest", "Control Test", "CT1", nullptr, "control_test", "ctl1", 0x434c31,
            0x010000, classes, control_test_ports, nullptr
        };
    }
}
