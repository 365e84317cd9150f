/*
 * Places a mesh object, its array pointers, extra bytes and aligned float rows in one block, which
 * must be released through destroy.
 */
#include <core/mesh.h>

#include <stdlib.h>
#include <new>
#include <core/checked_size.h>

namespace urx
{
    mesh_t *mesh_t::create(size_t buffers, size_t items, size_t align, size_t extra)
    {
        // posix_memalign demands a power of two that is a multiple of the pointer size.
        if ((align < sizeof(void *)) || ((align & (align - 1)) != 0))
            return nullptr;

        size_t pointers, header, row, rows, total;
        if ((!size_mul(buffers, sizeof(float *), &pointers)) ||
            (!size_add(sizeof(mesh_t), pointers, &header)) ||
            (!size_add(header, extra, &header)) ||
            (!size_align(header, align, &header)) ||
            (!size_mul(items, sizeof(float), &row)) ||
            (!size_align(row, align, &row)) ||
            (!size_mul(row, buffers, &rows)) ||
            (!size_add(header, rows, &total)))
            return nullptr;

        void *block = nullptr;
        if (posix_memalign(&block, align, total) != 0)
            return nullptr;

        mesh_t  *mesh = new (block) mesh_t();
        // The block is aligned and header is a multiple of align, so the rows need no further
        // shift.
        uint8_t *ptr  = static_cast<uint8_t *>(block) + header;
        for (size_t i = 0; i < buffers; ++i, ptr += row)
            mesh->arrays[i] = reinterpret_cast<float *>(ptr);
        return mesh;
    }

    void mesh_t::destroy(mesh_t *mesh)
    {
        if (mesh == nullptr)
            return;
        // The object was built by placement new, so its destructor has to be called by hand before
        // the memory is freed.
        mesh->~mesh_t();
        free(mesh);
    }
}
