/*
 * Saves the stored ports into one buffer and restores them from data the host passes back. The
 * buffer is sized and its fixed header fields are written once by init_state_chunk(), so that
 * saving only fills it in. After the header each entry holds a length byte, the port id and the
 * bytes the port itself writes. Both directions leave the value's encoding and its length to the
 * port.
 */
#include <container/vst/wrapper/vst_wrapper.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <container/vst/vst_chunk.h>
#include <container/vst/vst_chunk_codec.h>

// The bank chunk: one buffer per instance, a capacity word first, then the
// chunk with room for every stored port.

namespace urx
{
    namespace
    {
        // Stored ports: inputs with a chunk encoding.
        bool is_stored(VSTPort *p)
        {
            // Outputs are left out because the plug-in computes them; a restored value would have
            // no use.
            const port_t *meta = p->metadata();
            return (meta != nullptr) && (meta->id != nullptr) && (!(meta->flags & FLAG_OUTPUT)) &&
                (p->serial_size() > 0);
        }
    }

    bool VSTWrapper::init_state_chunk()
    {
        size_t capacity = 0;
        for (size_t i = 0, n = all_ports.size(); i < n; ++i)
        {
            // Outputs with an encoding are counted too, so the room is never less than the stored
            // ports need by this measure.
            const size_t size = all_ports.at(i)->serial_size();
            if (size > 0)
                capacity += size + VST_CHUNK_ENTRY_EXTRA;
        }
        // With nothing to store there is no buffer and the chunk flag stays unset, which still
        // counts as success.
        if (capacity == 0)
            return true;
        // Rounds up to a multiple of 16: 50 becomes 64.
        capacity = (capacity + 15) & ~size_t(15);

        chunk = static_cast<uint8_t *>(calloc(sizeof(uint32_t) + VST_CHUNK_HEADER_SIZE + capacity, 1));
        if (chunk == nullptr)
            return false;

        *reinterpret_cast<uint32_t *>(chunk) = uint32_t(capacity);
        uint8_t *c                           = &chunk[sizeof(uint32_t)];
        vst_write_be32(&c[VST_CHUNK_OFF_MAGIC], uint32_t(VST_CHUNK_MAGIC));
        // This size and the entry count below are placeholders that serialize_state() fills in on
        // each save.
        vst_write_be32(&c[VST_CHUNK_OFF_SIZE], 0);
        vst_write_be32(&c[VST_CHUNK_OFF_BANK], uint32_t(VST_CHUNK_BANK));
        vst_write_be32(&c[VST_CHUNK_OFF_FORMAT], VST_CHUNK_FORMAT);
        // The id and version are copied now, so the effect must have them before this runs.
        vst_write_be32(&c[VST_CHUNK_OFF_UID], uint32_t(effect->uniqueID));
        vst_write_be32(&c[VST_CHUNK_OFF_VERSION], uint32_t(effect->version));
        vst_write_be32(&c[VST_CHUNK_OFF_PROGRAMS], 0);
        vst_write_be32(&c[VST_CHUNK_OFF_ENTRIES], 0);

        // Set only once the buffer exists, so the host isn't offered chunks that can't be made.
        effect->flags |= VST_FLAG_PROGRAM_CHUNKS;
        return true;
    }

    // Returns the number of bytes and points out at the wrapper's own buffer. The data holds until
    // the next save or destroy(), and the caller must not free it.
    size_t VSTWrapper::serialize_state(const void **out)
    {
        if (chunk == nullptr)
            return 0;

        const size_t capacity = *reinterpret_cast<const uint32_t *>(chunk);
        uint8_t     *c        = &chunk[sizeof(uint32_t)];
        size_t       pos      = VST_CHUNK_HEADER_SIZE;
        uint32_t     entries  = 0;

        for (size_t i = 0, n = all_ports.size(); i < n; ++i)
        {
            VSTPort *p = all_ports.at(i);
            if (!is_stored(p))
                continue;

            const char *id  = p->metadata()->id;
            size_t      len = strlen(id);
            // The length has to fit in one byte.
            if (len > 255)
                len = 255;

            // Signed, so that a full buffer gives a negative room instead of a huge one. The last
            // four bytes are kept free.
            const ssize_t room    = ssize_t(VST_CHUNK_HEADER_SIZE + capacity) - ssize_t(pos) - 4;
            ssize_t       written = -1;
            if (room >= ssize_t(len + 1))
            {
                c[pos] = uint8_t(len);
                memcpy(&c[pos + 1], id, len);
                written = p->serialize(&c[pos + 1 + len], size_t(room) - len - 1);
            }
            // One port that fails makes the whole save fail: 0 is returned and out is left
            // untouched.
            if (written < 0)
            {
                fprintf(stderr, "[ERR] Error serializing port id=%s\n", id);
                return 0;
            }
            // A parameter named "gain" takes 1 + 4 + 4 = 9 bytes.
            pos += 1 + len + size_t(written);
            ++entries;
        }

        vst_write_be32(&c[VST_CHUNK_OFF_ENTRIES], entries);
        // The size field doesn't count the first 8 bytes; deserialize_state() adds them back.
        vst_write_be32(&c[VST_CHUNK_OFF_SIZE], uint32_t(pos - 8));
        *out = c;
        return pos;
    }

    VSTPort *VSTWrapper::find_port(const char *id, size_t len) const
    {
        for (size_t i = 0, n = all_ports.size(); i < n; ++i)
        {
            VSTPort      *p    = all_ports.at(i);
            const port_t *meta = p->metadata();
            if ((meta == nullptr) || (meta->id == nullptr))
                continue;
            // Lengths must match too, so "gain" doesn't find "gain2".
            if ((strlen(meta->id) == len) && (memcmp(meta->id, id, len) == 0))
                return p;
        }
        return nullptr;
    }

    // Ports are changed as their entries are read. A bad header changes nothing, but an error
    // further on leaves the earlier entries applied.
    void VSTWrapper::deserialize_state(const void *data, size_t size)
    {
        // Every read below stays within the size the host passed.
        if ((data == nullptr) || (size < VST_CHUNK_HEADER_SIZE))
            return;
        const uint8_t *c = static_cast<const uint8_t *>(data);

        if (vst_read_be32(&c[VST_CHUNK_OFF_MAGIC]) != uint32_t(VST_CHUNK_MAGIC))
            return;
        const uint32_t byte_size = vst_read_be32(&c[VST_CHUNK_OFF_SIZE]);
        if ((byte_size < VST_CHUNK_MIN_BYTE_SIZE) ||
            (vst_read_be32(&c[VST_CHUNK_OFF_BANK]) != uint32_t(VST_CHUNK_BANK)))
            return;
        if (int32_t(vst_read_be32(&c[VST_CHUNK_OFF_UID])) != effect->uniqueID)
            return;
        const int32_t version = int32_t(vst_read_be32(&c[VST_CHUNK_OFF_VERSION]));
        // State from an older version, or the same one, is accepted.
        if (version > effect->version)
        {
            fprintf(stderr, "[ERR] Unsupported effect version (%d)\n", int(version));
            return;
        }
        if (vst_read_be32(&c[VST_CHUNK_OFF_PROGRAMS]) != 0)
            return;
        const uint32_t count = vst_read_be32(&c[VST_CHUNK_OFF_ENTRIES]);

        // The end is the smaller of the declared and the passed size: a declared 100 in 200 bytes
        // ends at 108, in 90 bytes at 90. Comparing with size - 8 avoids an overflow in adding 8
        // to the declared size.
        const size_t end = (byte_size < size - 8) ? size_t(byte_size) + 8 : size;
        size_t       pos = VST_CHUNK_HEADER_SIZE;
        for (uint32_t i = 0; i < count; ++i)
        {
            const size_t left = end - pos;
            // The header promised more entries than there are bytes for.
            if (left == 0)
            {
                fprintf(stderr, "[ERR] Bank data corrupted\n");
                return;
            }
            const size_t len = c[pos];
            // The length byte itself takes one of the bytes left. The second test keeps the id
            // within the array below.
            if ((len > left - 1) || (len > VST_CHUNK_ID_MAX))
            {
                fprintf(stderr, "[ERR] Bank data corrupted\n");
                return;
            }

            char id[VST_CHUNK_ID_MAX + 1];
            memcpy(id, &c[pos + 1], len);
            id[len]    = '\0';
            VSTPort *p = find_port(id, len);
            // Only the port knows how long its value is, so an unknown id can't be skipped and
            // reading ends here.
            if (p == nullptr)
            {
                fprintf(stderr, "[ERR] Bank data corrupted: port id=%s not found\n", id);
                return;
            }

            // The port gets all the bytes that are left and returns how many it used, which leads
            // to the next entry.
            const ssize_t read = p->deserialize(&c[pos + 1 + len], left - 1 - len);
            // Zero is refused as well, as a stored value takes at least one byte.
            if (read <= 0)
            {
                fprintf(stderr, "[ERR] bank data corrupted, could not deserialize port id=%s\n", id);
                return;
            }
            pos += 1 + len + size_t(read);
        }
    }
}
