/*
 * Holds control values between an LV2 host and the plug-in and converts them to and from atoms and
 * saved state. An input value can arrive from the host port, an atom or restored state; each route
 * adjusts it before storing, and take_current() then detects the change against prev_value. An
 * output merges written values by its rule and compares the result with sent_value to decide
 * whether to transmit.
 */
#include <container/lv2/lv2_control_ports.h>

#include <math.h>

#include <container/lv2/shared/lv2_forge.h>
#include <core/port_values.h>

namespace urx
{
    LV2InputPort::LV2InputPort(const port_t *meta, LV2Extensions *ext):
        LV2Port(meta, ext),
        data(nullptr),
        value(meta->start),
        prev_value(meta->start),
        host_value(NAN)
    {
    }

    float LV2InputPort::getValue()
    {
        return value;
    }

    bool LV2InputPort::take(float v)
    {
        value      = input_control_value(meta, v);
        host_value = v;
        return take_current();
    }

    // prev_value moves on at each call, so a change is measured from the previous call and not
    // from the last one reported.
    bool LV2InputPort::take_current()
    {
        const bool changed = input_control_changed(value, prev_value);
        prev_value         = value;
        return changed;
    }

    void LV2InputPort::bind(void *data)
    {
        this->data = static_cast<const float *>(data);
    }

    bool LV2InputPort::serialize()
    {
        return lv2_forge_ok(&ext->forge, lv2_atom_forge_float(&ext->forge, value));
    }

    // prev_value is left alone, so the next take_current() can still see the change.
    void LV2InputPort::deserialize(const LV2_Atom *atom)
    {
        value = restored_control_value(meta, reinterpret_cast<const LV2_Atom_Float *>(atom)->body);
        // The next host value is taken again, even with the same bits.
        host_value = NAN;
    }

    LV2_URID LV2InputPort::get_type_urid()
    {
        return ext->forge.Float;
    }

    // Only ports with a negative lv2_index store their value here; restore() applies the same
    // test, and the two must stay in step.
    void LV2InputPort::save()
    {
        if (lv2_index < 0)
            store_value(&value, sizeof(value), ext->forge.Float);
    }

    void LV2InputPort::restore()
    {
        float v;
        // If nothing suitable is retrieved, v is not read and the present value stays.
        if ((lv2_index < 0) && (retrieve_value(&v, sizeof(v), ext->forge.Float)))
            value = restored_control_value(meta, v);
    }

    LV2OutputPort::LV2OutputPort(const port_t *meta, LV2Extensions *ext):
        LV2Port(meta, ext),
        data(&unconnected),
        sent_value(meta->start),
        value(meta->start),
        rule(output_control_rule(meta)),
        unconnected(0.0f)
    {
    }

    float LV2OutputPort::getValue()
    {
        return value;
    }

    void LV2OutputPort::setValue(float v)
    {
        value = output_control_value(rule, value, v);
    }

    void LV2OutputPort::bind(void *data)
    {
        this->data = (data != nullptr) ? static_cast<float *>(data) : &unconnected;
    }

    bool LV2OutputPort::serialize()
    {
        return lv2_forge_ok(&ext->forge, lv2_atom_forge_float(&ext->forge, value));
    }

    LV2_URID LV2OutputPort::get_type_urid()
    {
        return ext->forge.Float;
    }

    bool LV2OutputPort::tx_pending()
    {
        // NaN on either side counts as pending.
        return (value != sent_value) || (isnan(value)) || (isnan(sent_value));
    }
}
