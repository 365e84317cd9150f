#include <dsp/sse/vector.h>

#include "constants.h"
#include "lanes.h"

namespace sse
{
    void rgba32_to_bgra32(void *dst, const void *src, size_t count)
    {
        // Pixels travel as float lanes; only moves and integer operations
        // touch them, so every bit pattern survives.
        float        *d  = static_cast<float *>(dst);
        const float  *s  = static_cast<const float *>(src);
        const __m128i rb = lanes_of(X_CMASK);     // bytes 0 and 2
        const __m128i ga = _mm_slli_epi32(rb, 8); // bytes 1 and 3
        for_lanes<8>(
            d, count, [&](auto w, size_t i)
            {
            using W = decltype(w);
            const __m128i p = _mm_castps_si128(W::load(&s[i]));
            const __m128i t = _mm_and_si128(p, rb);
            const __m128i q = _mm_or_si128(_mm_and_si128(p, ga), _mm_or_si128(_mm_slli_epi32(t, 16), _mm_srli_epi32(t, 16)));
            W::store_lead(&d[i], _mm_castsi128_ps(q)); },
            s);
    }
}
