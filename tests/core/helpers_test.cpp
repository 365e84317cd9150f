/*
 * Checks the small core helpers one by one: status texts, pointer alignment, bounded string
 * copies, freeing and atomic exchange. The tests share no state. Strings returned by urx_strbuild
 * are heap blocks that the test frees itself, and a null result stands for an absent text or
 * source.
 */
#include <gtest/gtest.h>

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <core/align.h>
#include <core/alloc.h>
#include <core/atomic.h>
#include <core/status.h>

using namespace urx;

TEST(Status, TextsByCode)
{
    static const struct { int code; const char *text; } cases[] =
    {
        { STATUS_OK,                    "Success" },
        { STATUS_UNSPECIFIED,           "Unspecified" },
        { STATUS_LOADING,               "Loading" },
        { STATUS_UNKNOWN_ERR,           "Unknown error" },
        { STATUS_NO_MEM,                "Not enough memory" },
        { STATUS_NOT_FOUND,             "Not found" },
        { STATUS_BAD_FORMAT,            "Bad format" },
        { STATUS_UNSUPPORTED_FORMAT,    "Unsupported format" },
        { STATUS_CORRUPTED_FILE,        "Corrupted file" },
        { STATUS_INVALID_UID,           "Invalid unique identifier" },
        { STATUS_DISCONNECTED,          "Disconnected" },
    };
    for (const auto &c: cases)
        EXPECT_STREQ(get_status(c.code), c.text) << c.code;

    // A code without a text gives a null pointer, not a fallback string, so a caller has to test
    // the result before printing it.
    EXPECT_EQ(get_status(11), nullptr);
    EXPECT_EQ(get_status(12), nullptr);
    EXPECT_EQ(get_status(-1), nullptr);
}

TEST(AlignPtr, RoundsUpToNextMultiple)
{
    // The block itself starts on a multiple of 64, so offsets from it round just as addresses do:
    // 0x41 goes up to 0x80, while 0x40 stays.
    alignas(64) static uint8_t block[256];
    uint8_t *base = block;
    EXPECT_EQ(ALIGN_PTR(base + 0x40, 64), base + 0x40);
    EXPECT_EQ(ALIGN_PTR(base + 0x41, 64), base + 0x80);
    EXPECT_EQ(ALIGN_PTR(base + 0x7f, 64), base + 0x80);
    EXPECT_EQ(ALIGN_PTR(base + 3, 16), base + 16);
    EXPECT_EQ(ALIGN_PTR(base + 3, 1), base + 3);
}

TEST(StrBuild, CopiesPrefix)
{
    char *s = urx_strbuild("abcdef", 3);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s, "abc");
    free(s);

    // A length of zero still allocates: the result is an empty string that must be freed, not
    // null.
    s = urx_strbuild("abcdef", 0);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s, "");
    free(s);
}

TEST(StrBuild, StopsAtShorterSource)
{
    // A heap block of exactly three bytes: ASan reports any read past it.
    char *src = static_cast<char *>(malloc(3));
    // Three bytes are 'a', 'b' and the terminator, so the limit of 100 must give way to the end of
    // the string.
    memcpy(src, "ab", 3);
    char *s = urx_strbuild(src, 100);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s, "ab");
    free(s);
    free(src);

    EXPECT_EQ(urx_strbuild(nullptr, 4), nullptr);
}

TEST(SafeFree, AcceptsNull)
{
    EXPECT_TRUE(safe_free(nullptr));
    EXPECT_TRUE(safe_free(malloc(8)));
}

TEST(AtomicExchange, ReturnsPrevious)
{
    int flag = 1;
    EXPECT_EQ(atomic_exchange(&flag, 0), 1);
    EXPECT_EQ(atomic_exchange(&flag, 0), 0);
    EXPECT_EQ(flag, 0);
}
