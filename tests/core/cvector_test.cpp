/*
 * Exercises the pointer list cvector: order during growth, null for an index out of range, both
 * ways of removing, and swapping. Each test starts from an empty list in a fresh fixture, adds
 * addresses from one array and compares the slots with the expected array indexes.
 */
#include <gtest/gtest.h>

#include <core/cvector.h>

using urx::cvector;

namespace
{
    struct Vec: public ::testing::Test
    {
        // Only the addresses are used, so the values stay unset; one fill can add at most 40.
        int         obj[40];
        cvector<int> v;

        void fill(size_t n)
        {
            for (size_t i = 0; i < n; ++i)
                ASSERT_TRUE(v.add(&obj[i]));
        }

        void expect(std::initializer_list<int> idx)
        {
            ASSERT_EQ(v.size(), idx.size());
            size_t i = 0;
            for (int k: idx)
                EXPECT_EQ(v[i++], &obj[k]) << "slot " << (i - 1);
        }
    };
}

TEST_F(Vec, GrowthPastSixteenKeepsOrder)
{
    fill(17);
    ASSERT_EQ(v.size(), 17u);
    for (size_t i = 0; i < 17; ++i)
        EXPECT_EQ(v.at(i), &obj[i]);

    // clear keeps the storage; the list is reusable.
    v.clear();
    EXPECT_EQ(v.size(), 0u);
    EXPECT_EQ(v[0], nullptr);
    fill(3);
    expect({0, 1, 2});

    v.flush();
    EXPECT_EQ(v.size(), 0u);
    EXPECT_EQ(v[0], nullptr);
}

TEST_F(Vec, IndexPastEndIsNull)
{
    EXPECT_EQ(v.get_item(0), nullptr);
    fill(3);
    EXPECT_EQ(v[v.size()], nullptr);
    // The largest index catches a bounds check that adds one and wraps to 0.
    EXPECT_EQ(v[SIZE_MAX], nullptr);
}

TEST_F(Vec, RemoveFastMovesLastIntoHole)
{
    fill(3);
    EXPECT_TRUE(v.remove(&obj[0], true));
    expect({2, 1});
    EXPECT_EQ(v.get_item(2), nullptr);
}

TEST_F(Vec, RemoveOrderedShiftsTail)
{
    fill(4);
    EXPECT_TRUE(v.remove(&obj[1], false));
    expect({0, 2, 3});
    EXPECT_TRUE(v.remove(&obj[3], false));
    expect({0, 2});
    // Here the removed item is itself the last, so no other item has to fill the hole.
    EXPECT_TRUE(v.remove(&obj[2], true));
    expect({0});
}

TEST_F(Vec, RemoveTakesFirstOfDuplicates)
{
    fill(2);
    ASSERT_TRUE(v.add(&obj[0]));
    // The list is 0, 1, 0; dropping the later copy would leave 0, 1.
    EXPECT_TRUE(v.remove(&obj[0], false));
    expect({1, 0});
}

TEST_F(Vec, RemoveAbsentChangesNothing)
{
    fill(3);
    EXPECT_FALSE(v.remove(&obj[7], false));
    EXPECT_FALSE(v.remove(&obj[7], true));
    expect({0, 1, 2});
}

TEST_F(Vec, SwapChecksBothIndexes)
{
    fill(3);
    EXPECT_FALSE(v.swap(0, 5));
    EXPECT_FALSE(v.swap(3, 0));
    expect({0, 1, 2});
    EXPECT_TRUE(v.swap(0, 2));
    expect({2, 1, 0});
    v.swap_unsafe(1, 2);
    expect({2, 0, 1});
}
