// Scaling, half swapping and folding of spectra, and the rank limit of every
// operation that takes a rank.

#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <random>
#include <vector>

#include <dsp/dsp.h>
#include <dsp/native/fft.h>
#include <dsp/sse/fft.h>

namespace
{
    // rank is the base-2 logarithm of the number of points, so rank 5 means 32 points.
    typedef void (*fft_fn_t)(float *dst_re, float *dst_im, const float *src_re, const float *src_im, size_t rank);

    bool has_sse2() { return __builtin_cpu_supports("sse2"); }

    // All elements of a ramp differ, so a value that lands at the wrong index is noticed.
    std::vector<float> ramp(size_t n, float base)
    {
        std::vector<float> v(n);
        for (size_t i = 0; i < n; ++i)
            v[i] = base + float(i) * 1.25f;
        return v;
    }

    TEST(FftSpectrum, NormalizeDividesByTheSize)
    {
        dsp::init();
        std::vector<fft_fn_t> fns = { native::normalize_fft };
        if (has_sse2())
            fns.push_back(sse::normalize_fft);
        // Ranks 0 and 1 give one and two points, fewer than an SSE register holds, and rank 2
        // fills exactly one.
        for (fft_fn_t fn : fns)
            for (size_t rank : { size_t(0), size_t(1), size_t(2), size_t(5), size_t(10) })
            {
                const size_t n = size_t(1) << rank;
                const std::vector<float> re = ramp(n, 1.0f), im = ramp(n, -3.0f);
                // di starts as a copy of im and is passed as both source and destination. One call
                // thus covers the real part out of place and the imaginary part in place.
                std::vector<float> dr(n), di = im;
                fn(dr.data(), di.data(), re.data(), di.data(), rank);
                for (size_t i = 0; i < n; ++i)
                {
                    // Dividing by a power of two changes only the exponent for these values, so
                    // the results must be exactly equal.
                    ASSERT_EQ(re[i] / float(n), dr[i]) << "rank " << rank;
                    ASSERT_EQ(im[i] / float(n), di[i]) << "rank " << rank;
                }
            }
    }

    TEST(FftSpectrum, CenterSwapsHalvesAndTwiceRestores)
    {
        const size_t rank = 4, n = 16;
        const std::vector<float> re = ramp(n, 0.0f), im = ramp(n, 100.0f);
        std::vector<float> dr(n), di(n);
        native::center_fft(dr.data(), di.data(), re.data(), im.data(), rank);
        for (size_t i = 0; i < n; ++i)
        {
            // With 16 points, output 0 comes from input 8 and output 8 from input 0.
            EXPECT_EQ(re[(i + n / 2) % n], dr[i]);
            EXPECT_EQ(im[(i + n / 2) % n], di[i]);
        }
        // The second swap runs in place, so each pair must be exchanged without overwriting a
        // value that is still needed.
        native::center_fft(dr.data(), di.data(), dr.data(), di.data(), rank);
        EXPECT_EQ(re, dr);
        EXPECT_EQ(im, di);

        // A single point has no halves to exchange. The function writes nothing at rank 0, not
        // even a copy, and the 7s remain.
        float one_re = 2.0f, one_im = 3.0f, out_re = 7.0f, out_im = 7.0f;
        native::center_fft(&out_re, &out_im, &one_re, &one_im, 0);
        EXPECT_EQ(7.0f, out_re);
        EXPECT_EQ(7.0f, out_im);
    }

    // Lower half doubled as X[i] + conj(X[N - i]), upper half cleared, DC and
    // Nyquist as they were: also into a destination that held other values.
    TEST(FftSpectrum, CombineFoldsTheUpperHalf)
    {
        dsp::init();
        for (size_t rank : { size_t(0), size_t(1), size_t(2), size_t(3), size_t(6) })
        {
            const size_t n = size_t(1) << rank, half = n / 2;
            const std::vector<float> re = ramp(n, 0.5f), im = ramp(n, -2.0f);
            std::vector<float> expect_re = re, expect_im = im;
            // For rank 2 the real ramp is 0.5, 1.75, 3, 4.25, so index 1 becomes 1.75 + 4.25 = 6.
            // The imaginary part there is -0.75 - 1.75 = -2.5. Index 3 is cleared, and 0 and 2
            // stay. At ranks 0 and 1 neither loop runs, so the spectrum is expected unchanged.
            for (size_t i = 1; i < half; ++i)
            {
                expect_re[i] = re[i] + re[n - i];
                expect_im[i] = im[i] - im[n - i];
            }
            for (size_t i = half + 1; i < n; ++i)
                expect_re[i] = expect_im[i] = 0.0f;

            // NaN compares unequal even to itself, so any element the function fails to write
            // makes the vector comparison fail.
            std::vector<float> dr(n, NAN), di(n, NAN);
            native::combine_fft(dr.data(), di.data(), re.data(), im.data(), rank);
            EXPECT_EQ(expect_re, dr) << "rank " << rank;
            EXPECT_EQ(expect_im, di) << "rank " << rank;

            // In place, an upper element must be added to its mirror before it is cleared.
            std::vector<float> r = re, i = im;
            native::combine_fft(r.data(), i.data(), r.data(), i.data(), rank);
            EXPECT_EQ(expect_re, r) << "rank " << rank;
            EXPECT_EQ(expect_im, i) << "rank " << rank;
        }
    }

    // A rank above 30 is refused: nothing is read or written, so arrays of
    // a few points are safe.
    TEST(FftSpectrum, RanksAbove30AreRefused)
    {
        dsp::init();
        std::vector<fft_fn_t> fns = { native::direct_fft, native::reverse_fft, native::normalize_fft,
                                      native::center_fft, native::combine_fft };
        if (has_sse2())
        {
            fns.push_back(sse::direct_fft);
            fns.push_back(sse::reverse_fft);
            fns.push_back(sse::normalize_fft);
        }
        // The ranks start one above the limit. 32 and 64 equal common widths of size_t, where
        // shifting 1 by the rank would be undefined, and ~0 is the largest possible value.
        for (fft_fn_t fn : fns)
            for (size_t rank : { FFT_MAX_RANK + 1, size_t(32), size_t(64), ~size_t(0) })
            {
                float re[4] = { 1, 2, 3, 4 }, im[4] = { 5, 6, 7, 8 }, dr[4] = { 9, 9, 9, 9 }, di[4] = { 9, 9, 9, 9 };
                // The first call has separate destinations and the second works in place, so a
                // write through either route would alter one of the four arrays compared below.
                fn(dr, di, re, im, rank);
                fn(re, im, re, im, rank);
                const float expect_src_re[4] = { 1, 2, 3, 4 }, expect_src_im[4] = { 5, 6, 7, 8 }, nines[4] = { 9, 9, 9, 9 };
                EXPECT_EQ(0, memcmp(re, expect_src_re, sizeof(re)));
                EXPECT_EQ(0, memcmp(im, expect_src_im, sizeof(im)));
                EXPECT_EQ(0, memcmp(dr, nines, sizeof(dr)));
                EXPECT_EQ(0, memcmp(di, nines, sizeof(di)));
            }
    }
}
