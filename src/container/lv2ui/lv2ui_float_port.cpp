/*
 * Holds one float control of the editor and carries it both ways. Edits made in the editor go
 * through setValue(), which limits the value and sends it; values from outside go through take(),
 * which stores without sending, so an update isn't echoed back. The peak port differs only in also
 * accepting the host's peak record.
 */
#include <container/lv2ui/lv2ui_float_port.h>

#include <string.h>

#include <lv2/atom/forge.h>

#include <container/lv2/shared/lv2_forge.h>
#include <core/port_values.h>
#include <metadata/port_list.h>

namespace urx
{
    namespace
    {
        // The host's peak record: period start, period size, peak.
        constexpr size_t PEAK_RECORD_SIZE = 12;
        constexpr size_t PEAK_OFFSET      = 8;

        float float_at(const void *buffer, size_t offset)
        {
            float v;
            // memcpy() reads the float at whatever alignment the host's buffer has.
            memcpy(&v, static_cast<const uint8_t *>(buffer) + offset, sizeof(v));
            return v;
        }
    }

    LV2UIFloatPort::LV2UIFloatPort(const port_t *meta, LV2Extensions *ext):
        LV2UIPort(meta, ext),
        value(meta->start)
    {
    }

    float LV2UIFloatPort::getValue()
    {
        return value;
    }

    void LV2UIFloatPort::setValue(float v)
    {
        value = limit_value(meta, v);
        // A negative index means no host port carries this control, so the new value travels as a
        // state change message instead.
        if (lv2_index < 0)
        {
            send_state_change();
            return;
        }
        // Format 0 is LV2's plain float protocol, which calls for exactly one 4-byte float.
        if (ext->write_function != nullptr)
            ext->write_function(ext->controller, uint32_t(lv2_index), sizeof(value), 0, &value);
    }

    void LV2UIFloatPort::take(float v)
    {
        value = restored_control_value(meta, v);
    }

    void LV2UIFloatPort::notify(const void *buffer, size_t, size_t size)
    {
        if (size == sizeof(float))
            take(float_at(buffer, 0));
    }

    LV2_URID LV2UIFloatPort::get_type_urid()
    {
        return ext->forge.Float;
    }

    bool LV2UIFloatPort::serialize()
    {
        return lv2_forge_ok(&ext->forge, lv2_atom_forge_float(&ext->forge, value));
    }

    // The atom's type and size aren't checked here; the caller must have matched them to
    // get_type_urid().
    void LV2UIFloatPort::deserialize(const LV2_Atom *atom)
    {
        take(reinterpret_cast<const LV2_Atom_Float *>(atom)->body);
    }

    LV2UIPeakPort::LV2UIPeakPort(const port_t *meta, LV2Extensions *ext):
        LV2UIFloatPort(meta, ext)
    {
    }

    // A 4-byte buffer is a bare float and a 12-byte one a peak record; other sizes leave the value
    // as it was.
    void LV2UIPeakPort::notify(const void *buffer, size_t, size_t size)
    {
        if (size == sizeof(float))
            take(float_at(buffer, 0));
        else if (size == PEAK_RECORD_SIZE)
            take(float_at(buffer, PEAK_OFFSET));
    }
}
