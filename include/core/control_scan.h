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
            struct slot_t
            {
                    const float *host; // never null
                    uint64_t     seen; // bits of the value seen last, or UNSEEN
            };

            static constexpr uint64_t UNSEEN = uint64_t(1) << 32;

            slot_t *slots;
            Port  **ports;
            size_t  count;
            float   unconnected; // what a port without a host buffer reads: it never changes

        public:
            control_scan_t():
                slots(nullptr), ports(nullptr), count(0), unconnected(0.0f) {}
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
                ports = new (std::nothrow) Port *[n];
                if ((slots == nullptr) || (ports == nullptr))
                {
                    destroy();
                    return false;
                }
                count = n;
                for (size_t i = 0; i < n; ++i)
                {
                    slots[i] = { &unconnected, 0 };
                    ports[i] = nullptr;
                }
                return true;
            }

            void destroy()
            {
                delete[] slots;
                delete[] ports;
                slots = nullptr;
                ports = nullptr;
                count = 0;
            }

            // Host thread: slot i steps port.
            void set_port(size_t i, Port *port)
            {
                ports[i]      = port;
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
                // Locals, which a port's call cannot change: the loop keeps
                // them in registers.
                slot_t * const       first   = slots;
                Port * const * const port    = ports;
                const size_t         n       = count;
                bool                 changed = false;
                for (size_t i = 0; i < n; ++i)
                {
                    uint32_t bits;
                    memcpy(&bits, first[i].host, sizeof(bits));
                    if (bits == first[i].seen)
                        continue;
                    changed = port[i]->pre_process(samples) || changed;
                    // A NaN keeps the mark, so that it goes to the port again.
                    const bool nan = (bits & 0x7fffffffu) > 0x7f800000u;
                    first[i].seen  = (nan) ? UNSEEN : bits;
                }
                return changed;
            }
    };
}

#endif // URX_CORE_CONTROL_SCAN_H_
