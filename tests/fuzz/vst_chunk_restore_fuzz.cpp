// VST bank chunk restore on arbitrary bytes, handed over with exactly their
// size: a whole chunk as the host passes it, or (first byte odd) entries
// behind a header that passes the checks, so that the entry reader is
// reached at once. Then the chunk is written again from what was applied.
// The path and port-set values, which no variant stores, are read by their
// ports directly.

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include <container/vst/vst_callbacks.h>
#include <container/vst/vst_chunk.h>
#include <container/vst/vst_chunk_codec.h>
#include <container/vst/vst_path_port.h>
#include <container/vst/vst_port_group.h>
#include <metadata/units.h>

namespace
{
    const char * const rows[]   = { "A", "B", "C", nullptr };
    const urx::port_t members[] =
    {
        { "m", "Member", urx::UNIT_NONE, urx::ROLE_CONTROL, 0, 0.0f, 1.0f, 0.0f, 0.0f, nullptr, nullptr },
        { nullptr, nullptr, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr }
    };
    const urx::port_t path_meta     = { "file", "File", urx::UNIT_NONE, urx::ROLE_PATH, 0, 0, 0, 0, 0, nullptr, nullptr };
    const urx::port_t group_meta    = { "set", "Set", urx::UNIT_ENUM, urx::ROLE_PORT_SET, 0, 0, 2, 0, 1, rows, members };

    AEffect *effect()
    {
        // The stereo variant: the most parameters of a plain variant.
        static AEffect *e = urx::vst_instantiate("/nonexistent", urx::vst_fourcc('a', 'a', 't', '9'), nullptr);
        return e;
    }

    void restore(const uint8_t *data, size_t size)
    {
        // A copy of exactly the size, so that any read past it is seen.
        uint8_t *copy = static_cast<uint8_t *>(malloc((size > 0) ? size : 1));
        if (size > 0)
            memcpy(copy, data, size);
        AEffect *e = effect();
        e->dispatcher(e, 24, 0, intptr_t(size), copy, 0.0f);
        free(copy);

        void *chunk = nullptr;
        e->dispatcher(e, 23, 0, 0, &chunk, 0.0f);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;

    if (!(data[0] & 1))
        restore(data + 1, size - 1);
    else
    {
        AEffect *e = effect();
        std::vector<uint8_t> c(urx::VST_CHUNK_HEADER_SIZE, 0);
        memcpy(&c[0], "CcnK", 4);
        memcpy(&c[8], "FBCh", 4);
        urx::vst_write_be32(&c[12], 1);
        urx::vst_write_be32(&c[16], uint32_t(e->uniqueID));
        urx::vst_write_be32(&c[20], uint32_t(e->version));
        urx::vst_write_be32(&c[220], (size > 1) ? data[1] : 0);
        if (size > 2)
            c.insert(c.end(), data + 2, data + size);
        urx::vst_write_be32(&c[4], uint32_t(c.size() - 8));
        restore(c.data(), c.size());
    }

    urx::VSTPathPort path(&path_meta, nullptr, nullptr);
    urx::VSTPortGroup group(&group_meta, nullptr, nullptr);
    uint8_t *copy = static_cast<uint8_t *>(malloc(size));
    memcpy(copy, data, size);
    path.deserialize(copy, size);
    group.deserialize(copy, size);
    free(copy);
    path.pre_process(0);
    std::vector<uint8_t> out(path.serial_size());
    path.serialize(out.data(), out.size());
    return 0;
}
