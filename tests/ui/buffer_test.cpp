/*
 * Checks how the text buffer grows, terminates its text and gives up its memory, and that the
 * pointer stack keeps null entries.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>
#include <ui/buffer.h>
#include <ui/cstack.h>

namespace urx
{
    TEST(Buffer, CapacitiesMoveInStepsOf32)
    {
        buffer_t b;
        ASSERT_TRUE(init_buf(&b, 0));
        EXPECT_EQ(b.capacity, 32u);
        destroy_buf(&b);
        ASSERT_TRUE(init_buf(&b, 4096));
        // A request that is already a multiple of 32 still gains a block: 4096 + 32 = 4128, and
        // one more byte takes it to 4160.
        EXPECT_EQ(b.capacity, 4128u);
        EXPECT_TRUE(extend_buf(&b, 1));
        EXPECT_EQ(b.capacity, 4160u);
        destroy_buf(&b);
        EXPECT_EQ(b.data, nullptr);
        EXPECT_EQ(b.capacity, 0u);
    }

    TEST(Buffer, AppendsKeepTheTextTerminated)
    {
        buffer_t b;
        init_buf(&b);
        std::string expected;
        for (int i = 0; i < 100; ++i)
        {
            ASSERT_TRUE(append_buf(&b, "abc"));
            ASSERT_TRUE(append_buf(&b, 'd'));
            ASSERT_TRUE(append_buf(&b, "efgh", 2));
            expected += "abcdef";
        }
        EXPECT_STREQ(b.data, expected.c_str());
        EXPECT_EQ(b.length, expected.size());
        EXPECT_EQ(b.capacity % 32, 0u);
        // Strictly greater, since the terminator needs a byte beyond the 600 characters of text.
        EXPECT_GT(b.capacity, b.length);

        clear_buf(&b);
        EXPECT_EQ(b.length, 0u);
        EXPECT_STREQ(b.data, "");

        append_buf(&b, "kept");
        // The caller now owns the memory and must free() it; the buffer forgets it.
        char *text = release_buf(&b);
        EXPECT_STREQ(text, "kept");
        EXPECT_EQ(b.data, nullptr);
        free(text);
    }

    TEST(Stack, PushesAndPopsNullEntriesToo)
    {
        cstack<int> s;
        int v[40];
        for (int i = 0; i < 40; ++i)
            ASSERT_TRUE(s.push((i % 3 == 0) ? nullptr : &v[i]));
        EXPECT_EQ(s.size(), 40u);
        for (int i = 39; i >= 0; --i)
        {
            EXPECT_EQ(s.top(), (i % 3 == 0) ? nullptr : &v[i]);
            EXPECT_EQ(s.pop(), (i % 3 == 0) ? nullptr : &v[i]);
        }
        EXPECT_EQ(s.size(), 0u);
        // A popped null may be an entry or mean an empty stack, so only size() tells them apart.
        EXPECT_EQ(s.pop(), nullptr);
    }
}
