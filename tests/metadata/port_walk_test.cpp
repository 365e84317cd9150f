/*
 * Follows walk_ports through a list with a set inside a set and checks what the visitor is told,
 * in which order, and who frees the cloned rows. A recording visitor turns the calls into strings
 * that the tests compare with the expected walk. It keeps its clones until it is destroyed, while
 * a second visitor leaves them to the walk.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <metadata/port_list.h>
#include <metadata/port_walk.h>

using namespace urx;

namespace
{
    const char * const two_rows[]   = { "a", "b", nullptr };
    const char * const three_rows[] = { "x", "y", "z", nullptr };

    const port_t inner_members[] =
    {
        { "q", "Q", 0, ROLE_CONTROL, 0, 0.0f, 1.0f, 0.0f, 0.0f, nullptr, nullptr },
        { nullptr, nullptr, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr }
    };

    const port_t outer_members[] =
    {
        { "g",  "G",  0, ROLE_CONTROL,  0, 0.0f, 1.0f, 0.0f, 0.0f, nullptr,   nullptr },
        { "is", "IS", 0, ROLE_PORT_SET, 0, 0.0f, 0.0f, 0.0f, 0.0f, two_rows,  inner_members },
        { nullptr, nullptr, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr }
    };

    const port_t list[] =
    {
        { "in",  "In",  0, ROLE_AUDIO,    0, 0.0f, 0.0f, 0.0f, 0.0f, nullptr,    nullptr },
        { "sel", "Sel", 0, ROLE_PORT_SET, 0, 0.0f, 0.0f, 0.0f, 0.0f, three_rows, outer_members },
        { "out", "Out", 0, ROLE_AUDIO,    FLAG_OUTPUT, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr },
        { "cut", nullptr, 0, ROLE_AUDIO,  0, 0.0f, 0.0f, 0.0f, 0.0f, nullptr,    nullptr },  // ends the walk
        { "off", "Off", 0, ROLE_AUDIO,    0, 0.0f, 0.0f, 0.0f, 0.0f, nullptr,    nullptr },
        { nullptr, nullptr, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr }
    };

    // Writes "id@postfix" per entry and "row" per clone; keeps the clones.
    class Recorder: public IPortVisitor
    {
        public:
            std::vector<std::string>    log;
            std::vector<port_t *>       rows;
            // Log length at which visit refuses; the default is too large to be reached.
            size_t                      fail_at = size_t(-1);

            // take_row answers PORT_ROW_KEPT, so these clones belong to the recorder and are freed
            // here once the walk is over.
            ~Recorder() override
            {
                for (port_t *r : rows)
                    drop_port_metadata(r);
            }

            bool visit(const port_t *p, const char *postfix) override
            {
                // Tested before logging, so the refused entry doesn't appear in the log.
                if (log.size() == fail_at)
                    return false;
                log.push_back(std::string(p->id) + "@" + ((postfix != nullptr) ? postfix : "-"));
                return true;
            }

            port_row_t take_row(port_t *members) override
            {
                rows.push_back(members);
                log.push_back("row");
                return PORT_ROW_KEPT;
            }
    };
}

TEST(PortWalk, DepthFirstWithRowPostfixesUpToTheFirstNamelessEntry)
{
    Recorder r;
    ASSERT_TRUE(walk_ports(list, &r, PORT_WALK_EXPAND_SETS));

    std::vector<std::string> expected = { "in@-", "sel@-" };
    for (const char *row : { "_0", "_1", "_2" })
    {
        const std::string o = row;
        // An outer row is cloned before its members are visited, and the nested set's rows follow
        // the entry that holds them: _1 gives row, g_1, is_1, then row with q_1_0 and row with
        // q_1_1.
        expected.insert(expected.end(), { "row", "g" + o + "@" + o, "is" + o + "@" + o,
                                          "row", "q" + o + "_0@" + o + "_0",
                                          "row", "q" + o + "_1@" + o + "_1" });
    }
    expected.push_back("out@-");
    EXPECT_EQ(r.log, expected);
    // Three outer clones plus two inner ones for each of them: 3 + 3 * 2 = 9.
    EXPECT_EQ(r.rows.size(), 9u);
}

TEST(PortWalk, SkippedSetsGiveNeitherTheSetNorItsRows)
{
    Recorder r;
    ASSERT_TRUE(walk_ports(list, &r, PORT_WALK_SKIP_SETS));
    EXPECT_EQ(r.log, (std::vector<std::string>{ "in@-", "out@-" }));
    EXPECT_TRUE(r.rows.empty());
}

TEST(PortWalk, AFailedVisitEndsTheWalk)
{
    Recorder r;
    r.fail_at = 3;          // the first member of the first row
    EXPECT_FALSE(walk_ports(list, &r, PORT_WALK_EXPAND_SETS));
    EXPECT_EQ(r.log, (std::vector<std::string>{ "in@-", "sel@-", "row" }));
}

TEST(PortWalk, RowsAVisitorDoesNotKeepAreFreedAfterTheRow)
{
    // Only counts; ASan reports a clone freed too early or never.
    struct Counter: public IPortVisitor
    {
        size_t n = 0;
        bool visit(const port_t *, const char *) override { ++n; return true; }
    } c;
    ASSERT_TRUE(walk_ports(list, &c, PORT_WALK_EXPAND_SETS));
    // The top level gives in, sel and out. Each of the three rows adds g, is and two q entries, so
    // 3 + 3 * 4 = 15.
    EXPECT_EQ(c.n, 3u + 3u * 4u);
}
