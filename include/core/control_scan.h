#ifndef URX_CORE_CONTROL_SCAN_H_
#define URX_CORE_CONTROL_SCAN_H_

#include <stddef.h>
#include <stdint.h>
#include <string.h>
#include <new>

// The host values of an adapter's control inputs, read in one pass at the
// start of the ports' steps: a host value with the bits of the one seen last
// costs a load and a compare; any other goes to its port's pre_process(),
// which applies the value rule. The bits seen are kept with a mark above
// them that no host value has: after a NaN (a change in every cycle), after
// connect() and after invalidate(), the next value goes to the port
// whatever its bits.

namespace urx
{
    template <class Port>
    class control_scan_t
    {
        private:
            // The port sits beside its host value, so that the scan walks one
            // pointer and an unchanged port costs two loads, a compare and a
            // branch.
            struct slot_t
            {
                    const float *host; // never null
                    uint64_t     seen; // bits of the value seen last, or UNSEEN
                    Port        *port;
            };

            static constexpr uint64_t UNSEEN = uint64_t(1) << 32;

            slot_t *slots;
            size_t  count;
            float   unconnected; // what a port without a host buffer reads: it never changes
            bool    changed;     // a port of the running scan reported a change

        public:
            control_scan_t():
                slots(nullptr), count(0), unconnected(0.0f), changed(false) {}
            ~control_scan_t() { destroy(); }

            control_scan_t(const control_scan_t &)            = delete;
            control_scan_t &operator=(const control_scan_t &) = delete;

        public:
            // Host thread: room for n ports, none connected; false when
            // memory runs out.
            bool init(size_t n)
            {
                destroy();
                slots = new (std::nothrow) slot_t[n];
                if (slots == nullptr)
                    return false;
                count = n;
                for (size_t i = 0; i < n; ++i)
                    slots[i] = { &unconnected, 0, nullptr };
                return true;
            }

            void destroy()
            {
                delete[] slots;
                slots = nullptr;
                count = 0;
            }

            // Host thread: slot i steps port.
            void set_port(size_t i, Port *port)
            {
                slots[i].port = port;
                slots[i].seen = UNSEEN;
            }

            // The thread of the adapter's connect: the host buffer of slot
            // i, or null.
            void connect(size_t i, const float *host)
            {
                slots[i].host = (host != nullptr) ? host : &unconnected;
                slots[i].seen = UNSEEN;
            }

            // Audio thread: every port takes its value again in the next
            // scan, as after a value set by other means than the host's.
            void invalidate()
            {
                for (size_t i = 0; i < count; ++i)
                    slots[i].seen = UNSEEN;
            }

            // Audio thread: true when a port reported a change.
            bool scan(size_t samples)
            {
                changed               = false;
                slot_t        *s      = slots;
                slot_t * const eights = slots + (count & ~size_t(7));
                slot_t * const end    = slots + count;
                // Eight at a time: with nothing changed, the loop's own test
                // would be a good part of the work.
                for (; s != eights; s += 8)
                {
                    step(&s[0], samples);
                    step(&s[1], samples);
                    step(&s[2], samples);
                    step(&s[3], samples);
                    step(&s[4], samples);
                    step(&s[5], samples);
                    step(&s[6], samples);
                    step(&s[7], samples);
                }
                for (; s != end; ++s)
                    step(s, samples);
                return changed;
            }

        private:
            static uint32_t host_bits(const slot_t *s)
            {
                uint32_t bits;
                memcpy(&bits, s->host, sizeof(bits));
                return bits;
            }

            void step(slot_t *s, size_t samples)
            {
                if (__builtin_expect(host_bits(s) != s->seen, 0))
                    take(s, samples);
            }

            // Out of line, so that an unchanged port's path stays short.
            __attribute__((noinline)) void take(slot_t *s, size_t samples)
            {
                const uint32_t bits = host_bits(s);
                if (s->port->pre_process(samples))
                    changed = true;
                // A NaN keeps the mark, so that it goes to the port again.
                const bool nan = (bits & 0x7fffffffu) > 0x7f800000u;
                s->seen        = (nan) ? UNSEEN : bits;
            }
    };
}

#endif // URX_CORE_CONTROL_SCAN_H_
