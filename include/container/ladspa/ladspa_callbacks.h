#ifndef URX_CONTAINER_LADSPA_LADSPA_CALLBACKS_H_
#define URX_CONTAINER_LADSPA_LADSPA_CALLBACKS_H_

#include <ladspa.h>

// The functions every descriptor hands to the host. They turn the host's
// calls into the plug-in's life cycle through a LADSPAWrapper.

namespace urx
{
    // Host thread: a new instance, or null for a sample rate above
    // 192000 Hz or a descriptor that matches no variant.
    LADSPA_Handle ladspa_instantiate(const LADSPA_Descriptor *descriptor, unsigned long sample_rate);
    // Host thread.
    void ladspa_connect_port(LADSPA_Handle instance, unsigned long port, LADSPA_Data *data);
    // Host thread.
    void ladspa_activate(LADSPA_Handle instance);
    // Audio thread.
    void ladspa_run(LADSPA_Handle instance, unsigned long samples);
    // Host thread.
    void ladspa_deactivate(LADSPA_Handle instance);
    // Host thread: frees the instance.
    void ladspa_cleanup(LADSPA_Handle instance);
}

#endif // URX_CONTAINER_LADSPA_LADSPA_CALLBACKS_H_
