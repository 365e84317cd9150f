/*
 * Keeps a sample buffer pointer, null at first, and hands it out through getBuffer().
 */
#include <container/vst/vst_audio_port.h>

namespace urx
{
    VSTAudioPort::VSTAudioPort(const port_t *meta, AEffect *effect, vst_host_callback_t master):
        VSTPort(meta, effect, master),
        buffer(nullptr)
    {
    }

    void *VSTAudioPort::getBuffer()
    {
        return buffer;
    }
}
