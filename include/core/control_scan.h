#ifndef URX_CORE_CONTROL_SCAN_H_
#define URX_CORE_CONTROL_SCAN_H_

#include <stddef.h>
#include <stdint.h>
#include <string.h>
#include <new>

#include <dsp/cpu.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <smmintrin.h>
#endif

// The host values of an adapter's control inputs, read in one pass at the
// start of the ports' steps: a host value with the bits of the one seen last
// costs a load and a compare; any other goes to its port's pre_process(),
// which applies the value rule. The ports sit in groups of sixteen. With
// SSE2 the host values are compared four at a time, and the compares of
// every group are combined into one mask, so that a scan whose values all
// kept their bits costs one test of it; a processor with SSE4.1 puts each
// value into its lane as it loads it, which spares the shuffles. Otherwise
// a group whose values all kept their bits costs a compare for each. A port
// is marked for its next value whatever its bits after a NaN (a change in
// every cycle), after connect() and after invalidate(); a marked port makes
// the scan look at each group, and each port of its group.

namespace urx
{
#if defined(__SSE2__)
    // Host thread: whether the scan can use SSE4.1 on this processor.
    inline bool control_scan_sse4_1()
    {
        return (dsp::detect_options() & dsp::CPU_OPTION_SSE4_1) != 0;
    }
#endif

    template <class Port>
    class control_scan_t
    {
        private:
            static constexpr size_t LANES = 16;

#if defined(__SSE2__)
            static constexpr size_t QUAD = 4;
            // A bit of the mask for each lane of a quad whose bits match in
            // every quad.
            static constexpr uint32_t ALL_SAME = 0xf;
            // No mask of compares has it: the groups are looked at one by one.
            static constexpr uint32_t LOOK_AT_EACH = 0x10;
#endif

            // The bits seen first, so that the vector compare reads them
            // aligned. A lane past the last port reads a value that never
            // changes and has no port.
            struct alignas(16) group_t
            {
                    uint32_t     seen[LANES]; // bits of the value seen last
                    const float *host[LANES]; // never null
                    Port        *port[LANES]; // null past the last port
                    uint32_t     marked;      // a bit for each marked lane
            };

            group_t *groups;
            size_t   count;       // ports
            group_t *tail_group;  // the group after the whole groups of ports, which is always there
            size_t   tail;        // ports in the group after them
            float    unconnected; // what a lane without a host buffer reads: it never changes
#if defined(__SSE2__)
            const uint32_t *tail_end;                    // tail_group's seen bits past its last quad with a port
            uint32_t        expect;                      // ALL_SAME, or LOOK_AT_EACH while a port is marked
            bool (*compare)(const control_scan_t *scan); // all_same_sse2 or all_same_sse4_1
#endif

        public:
            control_scan_t():
                groups(nullptr),
                count(0),
                tail_group(nullptr),
                tail(0),
                unconnected(0.0f)
#if defined(__SSE2__)
                ,
                tail_end(nullptr),
                expect(ALL_SAME),
                compare(&all_same_sse2)
#endif
            {
            }
            ~control_scan_t() { destroy(); }

            control_scan_t(const control_scan_t &)            = delete;
            control_scan_t &operator=(const control_scan_t &) = delete;

        public:
            // Host thread: room for n ports, none connected; false when
            // memory runs out.
            bool init(size_t n)
            {
#if defined(__SSE2__)
                return init(n, control_scan_sse4_1());
#else
                return allocate(n);
#endif
            }

#if defined(__SSE2__)
            // Host thread: init(n), with the compares of SSE4.1 or not
            // whatever the processor has (only a processor with it may scan
            // with them).
            bool init(size_t n, bool use_sse4_1)
            {
                if (!allocate(n))
                    return false;
                tail_end = tail_group->seen + (tail + QUAD - 1) / QUAD * QUAD;
                expect   = ALL_SAME;
                compare  = (use_sse4_1) ? &all_same_sse4_1 : &all_same_sse2;
                return true;
            }
#endif

            void destroy()
            {
                delete[] groups;
                groups     = nullptr;
                count      = 0;
                tail_group = nullptr;
                tail       = 0;
            }

            // Host thread: slot i steps port.
            void set_port(size_t i, Port *port)
            {
                groups[i / LANES].port[i % LANES] = port;
                mark(i);
            }

            // The thread of the adapter's connect: the host buffer of slot
            // i, or null.
            void connect(size_t i, const float *host)
            {
                groups[i / LANES].host[i % LANES] = (host != nullptr) ? host : &unconnected;
                mark(i);
            }

            // Audio thread: every port takes its value again in the next
            // scan, as after a value set by other means than the host's.
            void invalidate()
            {
                for (size_t i = 0; i < count; ++i)
                    mark(i);
            }

            // Audio thread: true when a port reported a change.
            bool scan(size_t samples)
            {
                if (__builtin_expect(all_same(), 1))
                    return false;
                return look_at_groups(samples);
            }

        private:
            bool allocate(size_t n)
            {
                destroy();
                // The group after the whole ones even when it holds no
                // port, so that the compares of its quads can start there.
                const size_t g = n / LANES + 1;
                groups         = new (std::nothrow) group_t[g];
                if (groups == nullptr)
                    return false;
                count      = n;
                tail_group = groups + n / LANES;
                tail       = n % LANES;
                for (size_t i = 0; i < g; ++i)
                {
                    group_t &grp = groups[i];
                    for (size_t l = 0; l < LANES; ++l)
                    {
                        grp.seen[l] = 0; // the bits of unconnected
                        grp.host[l] = &unconnected;
                        grp.port[l] = nullptr;
                    }
                    grp.marked = 0;
                }
                return true;
            }

            void mark(size_t i)
            {
                groups[i / LANES].marked |= uint32_t(1) << (i % LANES);
#if defined(__SSE2__)
                expect = LOOK_AT_EACH;
#endif
            }

            static uint32_t host_bits(const float *host)
            {
                uint32_t bits;
                memcpy(&bits, host, sizeof(bits));
                return bits;
            }

            // The first n ports of g kept their bits and none is marked.
            static bool lanes_same(const group_t *g, size_t n)
            {
                if (g->marked != 0)
                    return false;
                for (size_t l = 0; l < n; ++l)
                    if (host_bits(g->host[l]) != g->seen[l])
                        return false;
                return true;
            }

#if defined(__SSE2__)
            // Four host values against the four seen, as integers, so that a
            // NaN matches its own bits.
            static __m128i quad_same(const float * const *host, const uint32_t *seen)
            {
                const __m128 v01 = _mm_unpacklo_ps(_mm_load_ss(host[0]), _mm_load_ss(host[1]));
                const __m128 v23 = _mm_unpacklo_ps(_mm_load_ss(host[2]), _mm_load_ss(host[3]));
                return _mm_cmpeq_epi32(_mm_castps_si128(_mm_movelh_ps(v01, v23)),
                                       _mm_load_si128(reinterpret_cast<const __m128i *>(seen)));
            }

            // The four quads of g, a lane of the mask for the lanes of each
            // quad at its place.
            static __m128i group_same(const group_t *g)
            {
                return _mm_and_si128(
                    _mm_and_si128(quad_same(g->host, g->seen), quad_same(g->host + 4, g->seen + 4)),
                    _mm_and_si128(quad_same(g->host + 8, g->seen + 8), quad_same(g->host + 12, g->seen + 12)));
            }

            // Every host value kept its bits and no port is marked: the
            // compares of all groups in one mask. The lanes past the last
            // port in the last quad of the tail read unconnected, as seen.
            // Each form is out of line, so that the cycle pays one call.
            bool all_same() const { return compare(this); }

            __attribute__((noinline)) static bool all_same_sse2(const control_scan_t *scan)
            {
                const group_t * const groups     = scan->groups;
                const group_t * const tail_group = scan->tail_group;
                __m128i               same       = _mm_set1_epi32(-1);
                for (const group_t *g = groups; g != tail_group; ++g)
                    same = _mm_and_si128(same, group_same(g));
                const float * const *host = tail_group->host;
                const uint32_t      *seen = tail_group->seen;
                for (; seen != scan->tail_end; seen += QUAD, host += QUAD)
                    same = _mm_and_si128(same, quad_same(host, seen));
                return uint32_t(_mm_movemask_ps(_mm_castsi128_ps(same))) == scan->expect;
            }

            // quad_same() with each value loaded into its lane.
            __attribute__((target("sse4.1"), always_inline)) static inline __m128i
            quad_same_sse4_1(const float * const *host, const uint32_t *seen)
            {
                __m128i v = _mm_cvtsi32_si128(int(host_bits(host[0])));
                v         = _mm_insert_epi32(v, int(host_bits(host[1])), 1);
                v         = _mm_insert_epi32(v, int(host_bits(host[2])), 2);
                v         = _mm_insert_epi32(v, int(host_bits(host[3])), 3);
                return _mm_cmpeq_epi32(v, _mm_load_si128(reinterpret_cast<const __m128i *>(seen)));
            }

            // group_same() with SSE4.1.
            __attribute__((target("sse4.1"), always_inline)) static inline __m128i
            group_same_sse4_1(const group_t *g)
            {
                return _mm_and_si128(
                    _mm_and_si128(quad_same_sse4_1(g->host, g->seen), quad_same_sse4_1(g->host + 4, g->seen + 4)),
                    _mm_and_si128(quad_same_sse4_1(g->host + 8, g->seen + 8),
                                  quad_same_sse4_1(g->host + 12, g->seen + 12)));
            }

            // all_same() with SSE4.1; out of line, as code for a processor
            // with it cannot be inline in code for any processor.
            __attribute__((target("sse4.1"), noinline)) static bool all_same_sse4_1(const control_scan_t *scan)
            {
                const group_t * const groups     = scan->groups;
                const group_t * const tail_group = scan->tail_group;
                __m128i               same       = _mm_set1_epi32(-1);
                for (const group_t *g = groups; g != tail_group; ++g)
                    same = _mm_and_si128(same, group_same_sse4_1(g));
                const float * const *host = tail_group->host;
                const uint32_t      *seen = tail_group->seen;
                for (; seen != scan->tail_end; seen += QUAD, host += QUAD)
                    same = _mm_and_si128(same, quad_same_sse4_1(host, seen));
                return uint32_t(_mm_movemask_ps(_mm_castsi128_ps(same))) == scan->expect;
            }
#else
            bool all_same() const
            {
                for (const group_t *g = groups; g != tail_group; ++g)
                    if (!lanes_same(g, LANES))
                        return false;
                return (tail == 0) || lanes_same(tail_group, tail);
            }
#endif

            // Out of line, so that the path of unchanged values stays short:
            // every group whose values did not all keep their bits, or that
            // has a marked port, is looked at port by port.
            __attribute__((noinline)) bool look_at_groups(size_t samples)
            {
                bool            changed = false;
                uint32_t        marked  = 0;
                group_t * const end     = tail_group + ((tail != 0) ? 1 : 0);
                for (group_t *g = groups; g != end; ++g)
                {
                    if (!lanes_same(g, (g != tail_group) ? LANES : tail))
                        if (look_at_each(g, samples))
                            changed = true;
                    marked |= g->marked;
                }
                // Once no port is marked, an unchanged scan costs the mask again.
                settle(marked);
                return changed;
            }

#if defined(__SSE2__)
            void settle(uint32_t marked)
            {
                expect = (marked != 0) ? LOOK_AT_EACH : ALL_SAME;
            }
#else
            void settle(uint32_t)
            {
            }
#endif

            // Every lane of g with new bits or a mark goes to its port.
            static bool look_at_each(group_t *g, size_t samples)
            {
                bool     changed = false;
                uint32_t marked  = 0;
                for (size_t l = 0; l < LANES; ++l)
                {
                    Port * const   port = g->port[l];
                    const uint32_t bits = host_bits(g->host[l]);
                    const uint32_t bit  = uint32_t(1) << l;
                    if ((port == nullptr) || ((bits == g->seen[l]) && (!(g->marked & bit))))
                        continue;
                    if (port->pre_process(samples))
                        changed = true;
                    g->seen[l] = bits;
                    // A NaN keeps the mark, so that it goes to the port again.
                    if ((bits & 0x7fffffffu) > 0x7f800000u)
                        marked |= bit;
                }
                g->marked = marked;
                return changed;
            }
    };
}

#endif // URX_CORE_CONTROL_SCAN_H_
