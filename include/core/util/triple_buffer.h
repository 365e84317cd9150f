#ifndef URX_CORE_UTIL_TRIPLE_BUFFER_H_
#define URX_CORE_UTIL_TRIPLE_BUFFER_H_

#include <atomic>

namespace urx
{
    // Hands whole values from one writer thread to one reader thread
    // without locking or allocating: three slots, one held by the writer,
    // one by the reader and one between them, traded by atomic exchanges.
    // Neither side ever touches a slot the other holds, so the reader sees
    // every value whole, the newest one published when it looked.
    template <class T>
    class TripleBuffer
    {
        private:
            static constexpr unsigned INDEX = 3;
            static constexpr unsigned FRESH = 4; // the middle slot was not read yet

            T                     slots[3];
            std::atomic<unsigned> middle;
            unsigned              back;  // the writer's
            unsigned              front; // the reader's

        public:
            TripleBuffer():
                slots(), middle(1), back(0), front(2) {}

            TripleBuffer(const TripleBuffer &)            = delete;
            TripleBuffer &operator=(const TripleBuffer &) = delete;

        public:
            // Writer thread: the slot to fill; it may hold any older value.
            T *write_slot() { return &slots[back]; }

            // Writer thread: makes the filled slot the newest value.
            void publish()
            {
                back = middle.exchange(back | FRESH, std::memory_order_acq_rel) & INDEX;
            }

            // Reader thread: the newest value published, or the one read
            // last when nothing new came; stays valid until the next call.
            const T *read()
            {
                if (middle.load(std::memory_order_relaxed) & FRESH)
                    front = middle.exchange(front, std::memory_order_acq_rel) & INDEX;
                return &slots[front];
            }
    };
}

#endif // URX_CORE_UTIL_TRIPLE_BUFFER_H_
