/*
 * Connects the shared path to the port interface and to the stored state. A restored path is
 * submitted like one from the UI, so the plug-in sees it only after pre_process() has taken it.
 */
#include <container/vst/vst_path_port.h>

#include <string.h>

namespace urx
{
    VSTPathPort::VSTPathPort(const port_t *meta, AEffect *effect, vst_host_callback_t master):
        VSTPort(meta, effect, master)
    {
    }

    void *VSTPathPort::getBuffer()
    {
        return static_cast<path_t *>(&path);
    }

    bool VSTPathPort::pre_process(size_t)
    {
        return path.pending();
    }

    size_t VSTPathPort::serial_size()
    {
        // The most an entry can need: a full path and a two-byte length.
        return vst_path_t::PATH_SIZE + 2;
    }

    ssize_t VSTPathPort::serialize(void *buf, size_t size)
    {
        size_t n = strnlen(path.path, vst_path_t::PATH_SIZE);
        if (n > CHUNK_TEXT_MAX)
            n = CHUNK_TEXT_MAX;
        // Lengths below 128 take one byte. Longer ones take two, high byte first with its top bit
        // set: 300 is written as 0x81 0x2C.
        const size_t prefix = (n < 0x80) ? 1 : 2;
        if (size < prefix + n)
            return -1;

        uint8_t *p = static_cast<uint8_t *>(buf);
        if (prefix == 1)
            *(p++) = uint8_t(n);
        else
        {
            *(p++) = uint8_t(0x80 | (n >> 8));
            *(p++) = uint8_t(n & 0xff);
        }
        memcpy(p, path.path, n);
        return ssize_t(prefix + n);
    }

    ssize_t VSTPathPort::deserialize(const void *buf, size_t size)
    {
        const uint8_t *p = static_cast<const uint8_t *>(buf);
        if (size < 1)
            return -1;
        size_t n      = p[0];
        size_t prefix = 1;
        if (n & 0x80)
        {
            if (size < 2)
                return -1;
            n      = ((n & 0x7f) << 8) | p[1];
            prefix = 2;
        }
        // The prefix is known to fit by now, so the subtraction can't wrap.
        if (size - prefix < n)
            return -1;
        path.submit(reinterpret_cast<const char *>(p + prefix), n);
        return ssize_t(prefix + n);
    }
}
