/*
 * Compares the fused AVX add-multiply with one fmaf per element, bit for bit, over lengths 0 to 75
 * and eight destination offsets.
 */
#include <dsp/avx/vector.h>

#include <support/dsp_table.h>

#include <gtest/gtest.h>

#include <math.h>
#include <random>
#include <string.h>
#include <string>
#include <vector>

#if defined(__x86_64__)
// The fused member rounds once per element, exactly like fmaf.
TEST(AvxAddMultiplied, RoundsOnceLikeFma)
{
    std::string why;
    if (!dsp_test::host_runs(dsp_test::LEVEL_AVX_FMA3, &why))
        GTEST_SKIP() << why;

    std::mt19937 rng(11);
    std::uniform_real_distribution<float> value(-4.0f, 4.0f);
    const float k = 0.3f;   // not dyadic: the products round
    for (size_t n = 0; n <= 75; ++n)
        for (size_t offset = 0; offset < 8; ++offset)
        {
            // With offset at most 7, at least 9 spare floats follow the output. The comparison
            // covers all of dst, so a write before the offset or past the end fails as well.
            std::vector<float> src(n + 8), dst(n + 16), expected;
            for (float &x : src)
                x = value(rng);
            for (float &x : dst)
                x = value(rng);
            expected = dst;
            for (size_t i = 0; i < n; ++i)
                expected[offset + i] = fmaf(src[i], k, dst[offset + i]);

            avx::add_multiplied(&dst[offset], src.data(), k, n);
            ASSERT_EQ(memcmp(dst.data(), expected.data(), dst.size() * sizeof(float)), 0)
                << "n=" << n << " offset=" << offset;
        }
}
#endif
