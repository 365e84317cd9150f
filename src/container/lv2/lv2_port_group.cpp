/*
 * Keeps the selected row of a port set, as a float for the plug-in and as an Int atom in messages
 * and state.
 */
#include <container/lv2/lv2_port_group.h>

#include <container/lv2/shared/lv2_forge.h>
#include <metadata/port_set.h>

namespace urx
{
    LV2PortGroup::LV2PortGroup(const port_t *meta, LV2Extensions *ext):
        LV2Port(meta, ext),
        value(meta->start),
        row_count(port_set_rows(meta))
    {
    }

    float LV2PortGroup::getValue()
    {
        return value;
    }

    bool LV2PortGroup::serialize()
    {
        return lv2_forge_ok(&ext->forge, lv2_atom_forge_int(&ext->forge, int32_t(value)));
    }

    void LV2PortGroup::take_row(int32_t row)
    {
        // With 4 rows, 0 to 3 are taken; -1 or 4 leaves the previous row selected.
        if ((row >= 0) && (size_t(row) < row_count))
            value = float(row);
    }

    void LV2PortGroup::deserialize(const LV2_Atom *atom)
    {
        // The cast relies on the caller having compared the atom's type with get_type_urid()
        // first.
        take_row(reinterpret_cast<const LV2_Atom_Int *>(atom)->body);
    }

    LV2_URID LV2PortGroup::get_type_urid()
    {
        return ext->forge.Int;
    }

    void LV2PortGroup::save()
    {
        // A port with an LV2 index is a host control, whose value the host saves itself.
        if (lv2_index >= 0)
            return;
        const int32_t row = int32_t(value);
        store_value(&row, sizeof(row), ext->forge.Int);
    }

    void LV2PortGroup::restore()
    {
        int32_t row;
        if ((lv2_index < 0) && (retrieve_value(&row, sizeof(row), ext->forge.Int)))
            take_row(row);
    }
}
