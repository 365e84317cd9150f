#ifndef URX_CORE_CONTROL_SCAN_H_
#define URX_CORE_CONTROL_SCAN_H_

#include <stddef.h>
#include <stdint.h>
#include <string.h>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The host values of an adapter's control inputs, read in one pass at the
// start of the ports' steps: a host value with the bits of the one seen last
// costs a load and a compare; any other goes to its port's pre_process(),
// which applies the value rule. The ports sit in groups of sixteen, and a
// group whose host values all kept their bits costs one compare of a mask
// (with SSE2, the sixteen values are compared at once). A port is marked for
// its next value whatever its bits after a NaN (a change in every cycle),
// after connect() and after invalidate(); a group with a marked port never
// passes the compare, so that its ports are looked at one by one.

namespace urx
{
    template <class Port>
    class control_scan_t
    {
        private:
            static constexpr size_t LANES = 16;

#if defined(__SSE2__)
            // A bit of the mask for each lane whose bits match.
            static constexpr uint32_t ALL_SAME = 0xffff;
            // No mask of compares has it: the group is looked at port by port.
            static constexpr uint32_t LOOK_AT_EACH = 0x10000;
#endif

            // The bits seen first, so that the vector compare reads them
            // aligned. A lane past the last port reads a value that never
            // changes and has no port; the ports of a last group that is not
            // full are compared one by one, which costs less than a vector
            // compare of mostly empty lanes.
            struct alignas(16) group_t
            {
                    uint32_t     seen[LANES]; // bits of the value seen last
                    const float *host[LANES]; // never null
                    Port        *port[LANES]; // null past the last port
#if defined(__SSE2__)
                    uint32_t expect; // ALL_SAME, or LOOK_AT_EACH while a port is marked
#endif
                    uint32_t marked; // a bit for each marked lane
            };

            group_t *groups;
            size_t   count;       // ports
            size_t   full;        // whole groups of ports
            size_t   tail;        // ports in the group after them
            float    unconnected; // what a lane without a host buffer reads: it never changes

        public:
            control_scan_t():
                groups(nullptr), count(0), full(0), tail(0), unconnected(0.0f) {}
            ~control_scan_t() { destroy(); }

            control_scan_t(const control_scan_t &)            = delete;
            control_scan_t &operator=(const control_scan_t &) = delete;

        public:
            // Host thread: room for n ports, none connected; false when
            // memory runs out.
            bool init(size_t n)
            {
                destroy();
                const size_t g = (n + LANES - 1) / LANES;
                groups         = new (std::nothrow) group_t[g];
                if (groups == nullptr)
                    return false;
                count = n;
                full  = n / LANES;
                tail  = n % LANES;
                for (size_t i = 0; i < g; ++i)
                {
                    group_t &grp = groups[i];
                    for (size_t l = 0; l < LANES; ++l)
                    {
                        grp.seen[l] = 0; // the bits of unconnected
                        grp.host[l] = &unconnected;
                        grp.port[l] = nullptr;
                    }
#if defined(__SSE2__)
                    grp.expect = ALL_SAME;
#endif
                    grp.marked = 0;
                }
                return true;
            }

            void destroy()
            {
                delete[] groups;
                groups = nullptr;
                count  = 0;
                full   = 0;
                tail   = 0;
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
                bool            changed = false;
                group_t * const end     = groups + full;
                for (group_t *g = groups; g != end; ++g)
                    if (__builtin_expect(!group_same(g), 0))
                        if (look_at_each(g, samples))
                            changed = true;
                if ((tail != 0) && (__builtin_expect(!lanes_same(end, tail), 0)))
                    if (look_at_each(end, samples))
                        changed = true;
                return changed;
            }

        private:
            void mark(size_t i)
            {
                group_t &g = groups[i / LANES];
                g.marked |= uint32_t(1) << (i % LANES);
#if defined(__SSE2__)
                g.expect = LOOK_AT_EACH;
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
            // Four host values against the four seen from lane l on, as
            // integers, so that a NaN matches its own bits.
            static __m128i quad_same(const group_t *g, size_t l)
            {
                const __m128 v01 = _mm_unpacklo_ps(_mm_load_ss(g->host[l]), _mm_load_ss(g->host[l + 1]));
                const __m128 v23 = _mm_unpacklo_ps(_mm_load_ss(g->host[l + 2]), _mm_load_ss(g->host[l + 3]));
                return _mm_cmpeq_epi32(_mm_castps_si128(_mm_movelh_ps(v01, v23)),
                                       _mm_load_si128(reinterpret_cast<const __m128i *>(&g->seen[l])));
            }

            // The sixteen host values of g against the sixteen seen, a bit
            // of the mask for each lane; a marked port makes the group differ
            // whatever its bits.
            static bool group_same(const group_t *g)
            {
                const __m128i lo = _mm_packs_epi32(quad_same(g, 0), quad_same(g, 4));
                const __m128i hi = _mm_packs_epi32(quad_same(g, 8), quad_same(g, 12));
                return uint32_t(_mm_movemask_epi8(_mm_packs_epi16(lo, hi))) == g->expect;
            }
#else
            static bool group_same(const group_t *g)
            {
                return lanes_same(g, LANES);
            }
#endif

            // Out of line, so that the path of an unchanged group stays
            // short: every lane with new bits or a mark goes to its port.
            __attribute__((noinline)) static bool look_at_each(group_t *g, size_t samples)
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
#if defined(__SSE2__)
                g->expect = (marked != 0) ? LOOK_AT_EACH : ALL_SAME;
#endif
                return changed;
            }
    };
}

#endif // URX_CORE_CONTROL_SCAN_H_
