#include <container/lv2/lv2_control_ports.h>

#include <math.h>

#include <container/lv2/shared/lv2_forge.h>
#include <metadata/port_list.h>

namespace urx
{
    float lv2_restored_value(const port_t *meta, float v)
    {
        return (isnan(v)) ? meta->start : limit_value(meta, v);
    }

    LV2InputPort::LV2InputPort(const port_t *meta, LV2Extensions *ext):
        LV2Port(meta, ext),
        data(nullptr),
        value(meta->start),
        prev_value(meta->start)
    {
    }

    float LV2InputPort::getValue()
    {
        return value;
    }

    bool LV2InputPort::pre_process(size_t)
    {
        if ((lv2_index >= 0) && (data != nullptr))
            value   = limit_value(meta, *data);
        return value != prev_value;
    }

    void LV2InputPort::post_process(size_t)
    {
        prev_value  = value;
    }

    void LV2InputPort::bind(void *data)
    {
        this->data  = static_cast<const float *>(data);
    }

    bool LV2InputPort::serialize()
    {
        return lv2_forge_ok(&ext->forge, lv2_atom_forge_float(&ext->forge, value));
    }

    void LV2InputPort::deserialize(const LV2_Atom *atom)
    {
        value   = lv2_restored_value(meta, reinterpret_cast<const LV2_Atom_Float *>(atom)->body);
    }

    LV2_URID LV2InputPort::get_type_urid()
    {
        return ext->forge.Float;
    }

    void LV2InputPort::save()
    {
        if (lv2_index < 0)
            store_value(&value, sizeof(value), ext->forge.Float);
    }

    void LV2InputPort::restore()
    {
        float v;
        if ((lv2_index < 0) && (retrieve_value(&v, sizeof(v), ext->forge.Float)))
            value   = lv2_restored_value(meta, v);
    }

    LV2OutputPort::LV2OutputPort(const port_t *meta, LV2Extensions *ext):
        LV2Port(meta, ext),
        data(nullptr),
        sent_value(meta->start),
        value(meta->start)
    {
    }

    float LV2OutputPort::getValue()
    {
        return value;
    }

    void LV2OutputPort::setValue(float v)
    {
        v   = limit_value(meta, v);
        if ((meta->flags & FLAG_PEAK) && (!(fabsf(v) > fabsf(value))))
            return;
        value   = v;
    }

    bool LV2OutputPort::pre_process(size_t)
    {
        if (meta->flags & FLAG_PEAK)
            value   = 0.0f;
        return false;
    }

    void LV2OutputPort::post_process(size_t)
    {
        if (data != nullptr)
            *data   = value;
        sent_value  = value;
        if ((meta->flags & FLAG_PEAK) && (lv2_index >= 0))
            value   = 0.0f;
    }

    void LV2OutputPort::bind(void *data)
    {
        this->data  = static_cast<float *>(data);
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
        return (value != sent_value) || (isnan(value)) || (isnan(sent_value));
    }
}
