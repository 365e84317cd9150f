/*
 * Passes the host's buffer to the plug-in uncopied: getBuffer() returns the pointer last given to
 * bind(), or null before that.
 */
#include <container/lv2/lv2_audio_port.h>

namespace urx
{
    LV2RawPort::LV2RawPort(const port_t *meta, LV2Extensions *ext):
        LV2Port(meta, ext),
        data(nullptr)
    {
    }

    void *LV2RawPort::getBuffer()
    {
        return data;
    }

    void LV2RawPort::bind(void *data)
    {
        this->data = data;
    }

    LV2AudioPort::LV2AudioPort(const port_t *meta, LV2Extensions *ext):
        LV2RawPort(meta, ext)
    {
    }
}
