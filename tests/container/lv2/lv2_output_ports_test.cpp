/*
 * Holds each specialised output port class against the general LV2OutputPort, both built from the
 * same port metadata, and leaves the comparison to expect_kind_keeps_the_general_rule().
 */
#include <gtest/gtest.h>

#include <container/lv2/lv2_control_ports.h>
#include <container/lv2/shared/lv2_extensions.h>
#include <metadata/port.h>
#include <metadata/units.h>
#include <support/output_rule_check.h>

namespace urx
{
    namespace
    {
        const char   PLUGIN[] = "http://urx-plugins.org/plugins/lv2/dyna_processor_mono";
        const port_t meter    = { "m", "Meter", UNIT_GAIN_AMP, ROLE_METER, FLAG_OUTPUT | FLAG_LOWER | FLAG_UPPER, 0.0f, 4.0f, 0.5f, 0.0f, nullptr, nullptr };
        const port_t peak     = { "p", "Peak", UNIT_GAIN_AMP, ROLE_METER, FLAG_OUTPUT | FLAG_LOWER | FLAG_UPPER | FLAG_PEAK, -4.0f, 4.0f, 0.0f, 0.0f, nullptr, nullptr };
        // The lower limit is 0 where peak has -4, with the same flags and upper limit, so the two
        // cover a range with negative values and one without.
        const port_t peak_from_zero = { "z", "Level", UNIT_GAIN_AMP, ROLE_METER, FLAG_OUTPUT | FLAG_LOWER | FLAG_UPPER | FLAG_PEAK, 0.0f, 4.0f, 0.0f, 0.0f, nullptr, nullptr };
    }

    // The adapter's outputs of one kind keep, for every sequence of
    // writes, the bits the output of any kind keeps.
    TEST(LV2OutputPort, EachKindKeepsTheValueOfTheGeneralRule)
    {
        LV2Extensions ext(nullptr, PLUGIN, nullptr, nullptr);
        LV2PlainOutputPort plain(&meter, &ext);
        LV2PeakOutputPort  peaked(&peak, &ext);
        LV2PeakFromZeroOutputPort peaked_from_zero(&peak_from_zero, &ext);
        struct
        {
                const port_t  *meta;
                LV2OutputPort *kind;
        } cases[] = {
            { &meter, &plain },
            { &peak, &peaked },
            { &peak_from_zero, &peaked_from_zero },
        };
        for (const auto &c : cases)
        {
            // A new general port for each case starts without earlier writes, as its counterpart
            // does; one shared port would carry values over from the case before.
            LV2OutputPort general(c.meta, &ext);
            test::expect_kind_keeps_the_general_rule(general, *c.kind);
        }
    }
}
