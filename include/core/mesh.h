#ifndef URX_CORE_MESH_H_
#define URX_CORE_MESH_H_

#include <stddef.h>
#include <stdint.h>
#include <atomic>

namespace urx
{
    enum mesh_state_t
    {
        MESH_EMPTY = 1, // the processing side may fill it
        MESH_DATA  = 2  // filled; the editor side may copy it
    };

    // Float curves handed from the processing side to the editor. One
    // writer, one reader: the state word, stored last with release and read
    // first with acquire, hands the arrays over.
    struct mesh_t
    {
            std::atomic<int32_t> mesh_state;
            size_t               buffers;  // arrays holding data
            size_t               items;    // floats in each of them
            float               *arrays[]; // one per allocated array

            mesh_t():
                mesh_state(MESH_EMPTY), buffers(0), items(0) {}

            mesh_t(const mesh_t &)            = delete;
            mesh_t &operator=(const mesh_t &) = delete;

            // Editor side.
            bool isEmpty() const { return mesh_state.load(std::memory_order_acquire) == MESH_EMPTY; }
            bool containsData() const { return mesh_state.load(std::memory_order_acquire) == MESH_DATA; }

            // Audio thread, after filling the arrays.
            void data(size_t buffers, size_t items)
            {
                this->buffers = buffers;
                this->items   = items;
                mesh_state.store(MESH_DATA, std::memory_order_release);
            }

            // Editor side, after copying the data.
            void cleanup()
            {
                buffers = 0;
                items   = 0;
                mesh_state.store(MESH_EMPTY, std::memory_order_release);
            }

            // Any thread, outside processing: one block holding the header
            // (pointer array and `extra` further bytes, which follow the pointer
            // array) and `buffers` arrays of `items` floats; header and each
            // array rounded up to `align` bytes (a power of two, at least the
            // size of a pointer), so each array starts a multiple of `align`
            // bytes after the block start. Empty. Null when the sizes overflow
            // or allocation fails.
            static mesh_t *create(size_t buffers, size_t items, size_t align, size_t extra = 0);
            // Frees a mesh made by create(); null is allowed.
            static void destroy(mesh_t *mesh);
    };
}

#endif // URX_CORE_MESH_H_
