/*
 * Keeps a parameter in two forms, the plug-in's value and the normalized one shared with the host.
 * The host's changes come in through set_normalized(), which also raises a serial that readers can
 * compare to notice them. Changes from the plug-in's side go through writeValue(), which reports
 * them to the host.
 */
#include <container/vst/vst_parameter_port.h>

#include <container/vst/vst_chunk_codec.h>
#include <container/vst/vst_parameter_mapping.h>
#include <core/port_values.h>

namespace urx
{
    VSTParameterPort::VSTParameterPort(const port_t *meta, AEffect *effect, vst_host_callback_t master):
        VSTPort(meta, effect, master),
        value(meta->start),
        prev_normalized(vst_normalize(meta, meta->start)),
        normalized(prev_normalized),
        serial(0)
    {
    }

    float VSTParameterPort::getValue()
    {
        return value.load(std::memory_order_relaxed);
    }

    void VSTParameterPort::setValue(float v)
    {
        v = input_control_value(meta, v);
        value.store(v, std::memory_order_relaxed);
        normalized.store(vst_normalize(meta, v), std::memory_order_relaxed);
    }

    bool VSTParameterPort::pre_process(size_t)
    {
        // Compares with the copy post_process() kept, so changes are detected in the host's form
        // of the value.
        return input_control_changed(normalized.load(std::memory_order_relaxed), prev_normalized);
    }

    void VSTParameterPort::post_process(size_t)
    {
        prev_normalized = normalized.load(std::memory_order_relaxed);
    }

    void VSTParameterPort::writeValue(float v)
    {
        setValue(v);
        // The index stays -1 until the wrapper numbers its parameters; before that the host has no
        // number to be told.
        if ((param_index >= 0) && (master != nullptr))
            master(effect, VST_HOST_AUTOMATE, int32_t(param_index), 0, nullptr,
                   normalized.load(std::memory_order_relaxed));
    }

    void VSTParameterPort::set_normalized(float x)
    {
        // NaN never equals: it is taken and limited like any other value.
        if (x == normalized.load(std::memory_order_relaxed))
            return;
        // The value is stored before the serial is raised with release order, so a reader that
        // acquires the new serial also sees the new value.
        value.store(input_control_value(meta, vst_denormalize(meta, x)), std::memory_order_relaxed);
        serial.fetch_add(1, std::memory_order_release);
        normalized.store(x, std::memory_order_relaxed);
    }

    size_t VSTParameterPort::serial_size()
    {
        return sizeof(uint32_t);
    }

    ssize_t VSTParameterPort::serialize(void *buf, size_t size)
    {
        if (size < sizeof(uint32_t))
            return -1;
        // The plug-in's own value is stored, not the normalized one.
        vst_write_be_float(buf, value.load(std::memory_order_relaxed));
        return sizeof(uint32_t);
    }

    ssize_t VSTParameterPort::deserialize(const void *buf, size_t size)
    {
        if (size < sizeof(uint32_t))
            return -1;
        // Restoring goes through writeValue(), so the host learns the new value too.
        writeValue(restored_control_value(meta, vst_read_be_float(buf)));
        return sizeof(uint32_t);
    }
}
