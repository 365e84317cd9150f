#ifndef URX_SRC_DSP_SSE_LANES_H_
#define URX_SRC_DSP_SSE_LANES_H_

#include <emmintrin.h>
#include <stddef.h>
#include <stdint.h>

// The access pattern that every SSE vector member follows: single elements
// until its leading array is 16-byte aligned, then blocks of BLOCK elements
// with the sources prefetched 256 bytes ahead, then blocks of 4, then single
// elements. A body is called with a width (single_t or vector_t) and an
// element index and works on the arrays through the width's accessors, so
// one body serves the single and the vector steps and both round alike.
// The leading array takes aligned accesses; the others take unaligned
// ones, which run at aligned speed on aligned data on every processor since
// the Nehalem generation.
namespace sse
{
    static inline bool aligned16(const void *p)
    {
        return (uintptr_t(p) & 0x0F) == 0;
    }

    static inline __m128 lanes_of(const float *c)
    {
        return _mm_load_ps(c);
    }

    static inline __m128i lanes_of(const uint32_t *c)
    {
        return _mm_load_si128(reinterpret_cast<const __m128i *>(c));
    }

    // One element, in lane 0.
    struct single_t
    {
            static inline __m128 load(const float *p) { return _mm_load_ss(p); }
            static inline __m128 load_lead(const float *p) { return _mm_load_ss(p); }
            static inline void   store(float *p, __m128 v) { _mm_store_ss(p, v); }
            static inline void   store_lead(float *p, __m128 v) { _mm_store_ss(p, v); }
    };

    // Four elements.
    struct vector_t
    {
            static inline __m128 load(const float *p) { return _mm_loadu_ps(p); }
            static inline __m128 load_lead(const float *p) { return _mm_load_ps(p); }
            static inline void   store(float *p, __m128 v) { _mm_storeu_ps(p, v); }
            static inline void   store_lead(float *p, __m128 v) { _mm_store_ps(p, v); }
    };

    // Non-temporal prefetch; the address may lie outside the array (a
    // prefetch never faults), so it is formed as an integer.
    static inline void prefetch_at(const void *p, ptrdiff_t offset)
    {
        _mm_prefetch(reinterpret_cast<const char *>(uintptr_t(p) + uintptr_t(offset)), _MM_HINT_NTA);
    }

    template <class... Src>
    static inline void prefetch(size_t i, const Src *...sources)
    {
        (void) i; // unused when there is nothing to prefetch
        (prefetch_at(sources + i, 256), ...);
    }

    // Runs body over count elements of the arrays led by lead; sources are
    // the arrays to prefetch.
    template <size_t BLOCK = 16, class Body, class... Src>
    static inline void for_lanes(const float *lead, size_t count, Body &&body, const Src *...sources)
    {
        static_assert((BLOCK % 4) == 0, "blocks are whole vectors");
        size_t i = 0;
        for (; (i < count) && (!aligned16(lead + i)); ++i)
            body(single_t(), i);
        for (; i + BLOCK <= count; i += BLOCK)
        {
            prefetch(i, sources...);
#pragma GCC unroll 8
            for (size_t j = 0; j < BLOCK; j += 4)
                body(vector_t(), i + j);
        }
        for (; i + 4 <= count; i += 4)
            body(vector_t(), i);
        for (; i < count; ++i)
            body(single_t(), i);
    }

    // Sum of term(width, i) over count elements led by lead: the leading
    // elements go into lane 0, 16-element blocks into four accumulators
    // combined as (acc2 + acc3) + (acc0 + acc1), 4-element blocks into the
    // combination, lanes as (0 + 1) + (2 + 3), the last elements singly.
    template <class Term, class... Src>
    static inline float sum_lanes(const float *lead, size_t count, Term &&term, const Src *...sources)
    {
        __m128 acc0 = _mm_setzero_ps(), acc1 = acc0, acc2 = acc0, acc3 = acc0;
        size_t i = 0;
        for (; (i < count) && (!aligned16(lead + i)); ++i)
            acc0 = _mm_add_ss(acc0, term(single_t(), i));
        for (; i + 16 <= count; i += 16)
        {
            prefetch(i, sources...);
            acc0 = _mm_add_ps(acc0, term(vector_t(), i));
            acc1 = _mm_add_ps(acc1, term(vector_t(), i + 4));
            acc2 = _mm_add_ps(acc2, term(vector_t(), i + 8));
            acc3 = _mm_add_ps(acc3, term(vector_t(), i + 12));
        }
        acc0 = _mm_add_ps(_mm_add_ps(acc2, acc3), _mm_add_ps(acc0, acc1));
        for (; i + 4 <= count; i += 4)
            acc0 = _mm_add_ps(acc0, term(vector_t(), i));

        // (lane0 + lane1) + (lane2 + lane3), in lane 0
        const __m128 pairs = _mm_add_ps(acc0, _mm_shuffle_ps(acc0, acc0, _MM_SHUFFLE(2, 3, 0, 1)));
        __m128       s     = _mm_add_ss(pairs, _mm_movehl_ps(pairs, pairs));
        for (; i < count; ++i)
            s = _mm_add_ss(s, term(single_t(), i));
        return _mm_cvtss_f32(s);
    }
}

#endif // URX_SRC_DSP_SSE_LANES_H_
