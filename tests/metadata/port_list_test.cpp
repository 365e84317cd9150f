/*
 * Checks the helpers that count, clamp, describe and copy port descriptors. Small tables ended by
 * an entry with a null id serve as input; clones are compared with the table they came from and
 * then given back to drop_port_metadata. For port sets the tests first build a row's postfix and
 * then clone the members with it, since the clone takes the postfix as an argument.
 */
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <metadata/port_list.h>
#include <metadata/port_set.h>
#include <metadata/shared_ports.h>
#include <metadata/units.h>

using namespace urx;

namespace
{
    static const char * const abc[] = { "a", "b", "c", nullptr };

    port_t make_port(int unit, int flags, float min = 0.0f, float max = 1.0f, float step = 0.0f,
                     const char * const *items = nullptr)
    {
        port_t p = { "p", "P", unit, ROLE_CONTROL, flags, min, max, 0.5f, step, items, nullptr };
        return p;
    }

    static const port_t terminator = { nullptr, nullptr, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr };

    static const port_t two_ports[] =
    {
        { "a",  "A",  UNIT_NONE, ROLE_CONTROL, 0, 0.0f, 1.0f, 0.5f, 0.0f, abc, nullptr },
        { "bc", "BC", UNIT_DB,   ROLE_METER,   FLAG_OUTPUT, -10.0f, 10.0f, 0.0f, 0.0f, nullptr, nullptr },
        terminator
    };

    // Members of a three-row set: one rising default, one falling, one
    // without both bounds, one fixed.
    static const port_t row_members[] =
    {
        { "up",    "Up",    UNIT_NONE, ROLE_CONTROL, FLAG_GROWING | FLAG_UPPER | FLAG_LOWER,  0.0f, 3.0f, 9.0f, 0.0f, nullptr, nullptr },
        { "down",  "Down",  UNIT_NONE, ROLE_CONTROL, FLAG_LOWERING | FLAG_UPPER | FLAG_LOWER, 1.0f, 4.0f, 9.0f, 0.0f, nullptr, nullptr },
        { "half",  "Half",  UNIT_NONE, ROLE_CONTROL, FLAG_GROWING | FLAG_UPPER, 0.0f, 3.0f, 9.0f, 0.0f, nullptr, nullptr },
        { "fixed", "Fixed", UNIT_NONE, ROLE_CONTROL, FLAG_UPPER | FLAG_LOWER, 0.0f, 3.0f, 9.0f, 0.0f, nullptr, nullptr },
        terminator
    };

    // Three items make three rows, four members four columns. The members start at 9, outside
    // their bounds, so a default that was not moved is easy to tell.
    static const port_t port_set =
        { "sel", "Select", UNIT_ENUM, ROLE_PORT_SET, 0, 0.0f, 0.0f, 0.0f, 0.0f, abc, row_members };
}

TEST(PortList, Sizes)
{
    EXPECT_EQ(list_size(abc), 3u);
    EXPECT_EQ(list_size(nullptr), 0u);
    EXPECT_EQ(port_list_size(two_ports), 2u);
    EXPECT_EQ(port_list_size(&terminator), 0u);
    EXPECT_EQ(port_list_size(nullptr), 0u);
    EXPECT_EQ(port_set_rows(&port_set), 3u);
    EXPECT_EQ(port_set_columns(&port_set), 4u);
}

TEST(PortList, LimitValue)
{
    const port_t upper = make_port(UNIT_NONE, FLAG_UPPER, 0.0f, 1.0f);
    const port_t both  = make_port(UNIT_NONE, FLAG_UPPER | FLAG_LOWER, -1.0f, 1.0f);
    const port_t free_ = make_port(UNIT_NONE, 0, 0.0f, 1.0f);
    EXPECT_EQ(limit_value(&upper, 5.0f), 1.0f);
    EXPECT_EQ(limit_value(&upper, -5.0f), -5.0f);
    EXPECT_EQ(limit_value(&free_, 5.0f), 5.0f);
    EXPECT_EQ(limit_value(&both, -5.0f), -1.0f);
    EXPECT_EQ(limit_value(&both, 0.25f), 0.25f);
    // NaN passes through the clamp, so callers that need a number must test for it themselves. It
    // never equals itself, hence isnan instead of EXPECT_EQ.
    EXPECT_TRUE(isnan(limit_value(&both, NAN)));
}

TEST(PortList, Parameters)
{
    // Without flags a plain port falls back to the range 0 to 1, but samples take their 5 to 9
    // regardless. A range of 10 to 20 without a step gets (20 - 10) * 0.001 = 0.01. Three items
    // from a lower bound of 5 end at 5 + 3 - 1 = 7, whatever the port's maximum. The boolean
    // ignores bounds and step even with their flags set.
    static const struct
    {
        const char *what;
        port_t      port;
        float       min, max, step;
    } cases[] =
    {
        { "plain",          make_port(UNIT_NONE, 0, 5, 9), 0.0f, 1.0f, 0.001f },
        { "bounds",         make_port(UNIT_HZ, FLAG_LOWER | FLAG_UPPER, 10, 20), 10.0f, 20.0f, (20.0f - 10.0f) * 0.001f },
        { "step",           make_port(UNIT_HZ, FLAG_STEP, 10, 20, 0.5f), 0.0f, 1.0f, 0.5f },
        { "integer",        make_port(UNIT_NONE, FLAG_INTEGER | FLAG_UPPER, 5, 9), 0.0f, 9.0f, 1.0f },
        { "integer step",   make_port(UNIT_NONE, FLAG_INTEGER | FLAG_STEP, 5, 9, 2), 0.0f, 1.0f, 2.0f },
        { "bool",           make_port(UNIT_BOOL, FLAG_LOWER | FLAG_UPPER | FLAG_STEP, 5, 9, 3), 0.0f, 1.0f, 1.0f },
        { "enum",           make_port(UNIT_ENUM, 0, 5, 9, 3, abc), 0.0f, 2.0f, 1.0f },
        { "enum lower",     make_port(UNIT_ENUM, FLAG_LOWER, 5, 9, 3, abc), 5.0f, 7.0f, 1.0f },
        { "samples",        make_port(UNIT_SAMPLES, 0, 5, 9, 3), 5.0f, 9.0f, 1.0f },
    };
    for (const auto &c: cases)
    {
        // No case expects -99, so a result left unwritten fails the comparison.
        float min = -99, max = -99, step = -99;
        get_port_parameters(&c.port, &min, &max, &step);
        EXPECT_EQ(min, c.min) << c.what;
        EXPECT_EQ(max, c.max) << c.what;
        EXPECT_EQ(step, c.step) << c.what;
    }

    // Null results are skipped.
    float max = -99;
    get_port_parameters(&cases[1].port, nullptr, &max, nullptr);
    EXPECT_EQ(max, 20.0f);
}

TEST(CloneMetadata, PostfixAppendedInOneAllocation)
{
    port_t *c = clone_port_metadata(two_ports, "_1");
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c[0].id, "a_1");
    EXPECT_STREQ(c[1].id, "bc_1");
    EXPECT_EQ(c[2].id, nullptr);
    for (size_t i = 0; i < 2; ++i)
    {
        // Names and items are compared as pointers: the clone shares them with the source, which
        // therefore has to outlive it.
        EXPECT_EQ(c[i].name, two_ports[i].name);
        EXPECT_EQ(c[i].items, two_ports[i].items);
        EXPECT_EQ(c[i].unit, two_ports[i].unit);
        EXPECT_EQ(c[i].flags, two_ports[i].flags);
        EXPECT_EQ(c[i].min, two_ports[i].min);
        EXPECT_EQ(c[i].max, two_ports[i].max);
    }
    // The texts live inside the block (one free releases everything).
    const char *begin = reinterpret_cast<const char *>(c);
    EXPECT_GT(c[0].id, begin);
    // a_1 takes three characters and a terminator, so the next id starts four bytes later.
    EXPECT_EQ(c[1].id, c[0].id + strlen("a_1") + 1);
    drop_port_metadata(c);
}

TEST(CloneMetadata, EmptyPostfixSharesIds)
{
    // The cast gives both list elements the type const char *; a bare nullptr would break the type
    // deduction.
    for (const char *postfix: { "", (const char *)nullptr })
    {
        port_t *c = clone_port_metadata(two_ports, postfix);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c[0].id, two_ports[0].id);
        EXPECT_EQ(c[1].id, two_ports[1].id);
        EXPECT_EQ(c[2].id, nullptr);
        drop_port_metadata(c);
    }

    // An empty list still yields a block holding the end entry, which the caller has to drop like
    // a filled one.
    port_t *empty = clone_port_metadata(&terminator, "_0");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty[0].id, nullptr);
    drop_port_metadata(empty);

    EXPECT_EQ(clone_port_metadata(nullptr, "_0"), nullptr);
    drop_port_metadata(nullptr);
}

TEST(PortSet, RowsMoveDefaults)
{
    const size_t rows = port_set_rows(&port_set);
    for (size_t r = 0; r < rows; ++r)
    {
        char postfix[PORT_SET_POSTFIX_SIZE];
        ASSERT_TRUE(port_set_row_postfix(postfix, sizeof(postfix), nullptr, r));
        port_t *row = clone_port_set_row(&port_set, postfix, r);
        ASSERT_NE(row, nullptr);

        const std::string sfx = "_" + std::to_string(r);
        EXPECT_EQ(std::string(row[0].id), "up" + sfx);
        EXPECT_EQ(std::string(row[3].id), "fixed" + sfx);
        EXPECT_EQ(row[4].id, nullptr);

        // For row 1 of 3, the rising default is 3 * 1 / 3 = 1 and the falling one 4 - 3 * 1 / 3 =
        // 3. The comparison is exact, so the order of the float operations can matter too.
        const float fr = float(r), fn = float(rows);
        EXPECT_EQ(row[0].start, (3.0f - 0.0f) * fr / fn + 0.0f) << r;
        EXPECT_EQ(row[1].start, 4.0f - (4.0f - 1.0f) * fr / fn) << r;
        // Without a lower bound, or without a rising or falling flag, the default stays as it was.
        EXPECT_EQ(row[2].start, 9.0f) << r;
        EXPECT_EQ(row[3].start, 9.0f) << r;
        drop_port_metadata(row);
    }
    // Rows count from 0, so 3 is one past the last and gives null instead of a clone.
    EXPECT_EQ(clone_port_set_row(&port_set, "_3", 3), nullptr);
}

TEST(PortSet, NestedPostfixes)
{
    char outer[PORT_SET_POSTFIX_SIZE], inner[PORT_SET_POSTFIX_SIZE];
    ASSERT_TRUE(port_set_row_postfix(outer, sizeof(outer), "", 2));
    EXPECT_STREQ(outer, "_2");
    ASSERT_TRUE(port_set_row_postfix(inner, sizeof(inner), outer, 11));
    EXPECT_STREQ(inner, "_2_11");
}

TEST(PortSet, PostfixThatWouldBeCutIsRefused)
{
    // Cut at 63 characters, rows 10 and 11 would both end in "_1".
    std::string inherited(61, 'x');
    char buf[PORT_SET_POSTFIX_SIZE];
    // 61 inherited characters plus _9 make 63, which still fits with its terminator; _10 would
    // need one more.
    EXPECT_TRUE(port_set_row_postfix(buf, sizeof(buf), inherited.c_str(), 9));
    EXPECT_EQ(strlen(buf), 63u);
    EXPECT_FALSE(port_set_row_postfix(buf, sizeof(buf), inherited.c_str(), 10));
    // A refusal leaves an empty string, so no cut postfix stays behind in the buffer.
    EXPECT_STREQ(buf, "");
}

TEST(SharedPorts, Descriptors)
{
    // Stops here if the count is off, since the lines below index both entries.
    ASSERT_EQ(port_list_size(lv2_atom_ports), 2u);
    EXPECT_STREQ(lv2_atom_ports[0].id, "in_ui");
    EXPECT_STREQ(lv2_atom_ports[0].name, "UI Input");
    EXPECT_EQ(lv2_atom_ports[0].role, ROLE_UI);
    EXPECT_EQ(lv2_atom_ports[0].flags, 0);
    EXPECT_STREQ(lv2_atom_ports[1].id, "out_ui");
    EXPECT_STREQ(lv2_atom_ports[1].name, "UI Output");
    EXPECT_EQ(lv2_atom_ports[1].flags, FLAG_OUTPUT);

    EXPECT_STREQ(lv2_latency_port.id, "out_latency");
    EXPECT_STREQ(lv2_latency_port.name, "Latency OUT");
    EXPECT_EQ(lv2_latency_port.role, ROLE_CONTROL);
    EXPECT_EQ(lv2_latency_port.flags, 0x027);
    EXPECT_EQ(lv2_latency_port.min, 0.0f);
    EXPECT_EQ(lv2_latency_port.max, 192000.0f);
    EXPECT_EQ(lv2_latency_port.start, 0.0f);
}
