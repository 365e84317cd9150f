#ifndef URX_CONTAINER_VST_VST_PARAMETER_MAPPING_H_
#define URX_CONTAINER_VST_VST_PARAMETER_MAPPING_H_

#include <container/vst/vst_interface.h>
#include <metadata/port.h>

// How a port's plain value and the value a VST host sees map onto each
// other. Discrete ports (bool, samples, enumeration, integer) show the host
// their plain value; the others their position between min and max.

namespace urx
{
    // Any thread: the value the host sees for plain value v.
    float vst_normalize(const port_t *p, float v);
    // Any thread: the plain value for the host's value x, before limiting.
    float vst_denormalize(const port_t *p, float x);
    // Host thread: the parameter label (at most 8 characters and a NUL).
    void vst_get_parameter_label(const port_t *p, char *buf, size_t size);
    // Host thread: fills min, max, steps, labels and flags; leaves the other
    // fields as the host gave them.
    void vst_get_parameter_properties(const port_t *p, VstParameterProperties *prop);
    // Any thread: the VST plug-in category of a class-code list ended by a
    // negative code; 0 for an empty or null list.
    int32_t vst_get_category(const int *classes);
    // Any thread: copies text into a host buffer of size bytes, cut to leave
    // room for the NUL; an empty text for null.
    void vst_copy_text(char *dst, size_t size, const char *text);
}

#endif // URX_CONTAINER_VST_VST_PARAMETER_MAPPING_H_
