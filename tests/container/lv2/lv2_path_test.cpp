/*
 * Exercises the hand-over of a path in lv2_path_t: submit() offers one, accept() marks it as
 * taken, and commit() finishes with it and brings up a path that arrived meanwhile. One path can
 * wait, and a later one replaces it.
 */
#include <string>

#include <gtest/gtest.h>

#include <container/lv2/lv2_path.h>

// The path hand-off between the messages and the plug-in: the current path
// never changes between accept() and commit(); a path that arrives then waits.

namespace urx
{
    namespace test
    {
        TEST(LV2Path, APathArrivingDuringTheTakeOverWaitsForTheCommit)
        {
            lv2_path_t p;
            EXPECT_FALSE(p.pending());
            EXPECT_STREQ(p.get_path(), "");

            p.submit("/a.wav", 6);
            EXPECT_TRUE(p.pending());
            EXPECT_STREQ(p.get_path(), "/a.wav");
            p.accept();
            EXPECT_FALSE(p.pending());
            EXPECT_TRUE(p.accepted());

            p.submit("/b.wav", 6);
            EXPECT_STREQ(p.get_path(), "/a.wav") << "unchanged until the commit";
            p.submit("/c.wav", 6);
            // With /a.wav done, the waiting path becomes current and pending in the same step.
            // /b.wav is not seen at all, as /c.wav took its place.
            p.commit();
            EXPECT_TRUE(p.pending()) << "the queued path is next";
            EXPECT_STREQ(p.get_path(), "/c.wav") << "the latest queued path wins";

            p.accept();
            p.commit();
            EXPECT_FALSE(p.pending());
            EXPECT_FALSE(p.accepted());
            EXPECT_STREQ(p.get_path(), "/c.wav");
        }

        TEST(LV2Path, CommitWithoutAcceptAndAcceptWithoutPathDoNothing)
        {
            lv2_path_t p;
            p.accept();
            EXPECT_FALSE(p.accepted());
            p.submit("/a.wav", 6);
            p.commit();
            // A commit() without an accept() before it must not drop the path, or the plug-in
            // would never get to take it.
            EXPECT_TRUE(p.pending());

            // A pending path that is replaced before it was taken waits too.
            p.submit("/b.wav", 6);
            EXPECT_STREQ(p.get_path(), "/a.wav");
            p.accept();
            p.commit();
            EXPECT_STREQ(p.get_path(), "/b.wav");
            EXPECT_TRUE(p.pending());
        }

        TEST(LV2Path, TextIsCutTo4095BytesAndStopsAtItsNul)
        {
            lv2_path_t p;
            const std::string longer(5000, 'x');
            p.submit(longer.c_str(), longer.size());
            EXPECT_EQ(std::string(p.get_path()), std::string(4095, 'x'));

            lv2_path_t q;
            // The length of 5 counts the NUL and the two letters after it, yet the text ends at
            // the NUL.
            q.submit("ab\0cd", 5);
            EXPECT_STREQ(q.get_path(), "ab");
        }
    }
}
