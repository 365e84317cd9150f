/*
 * Holds the selected row of a port set. Rows arrive as floats from the editor and as integers in
 * atoms, and either way a row outside the set is ignored and the current one stays. Only
 * setValue() sends the change on.
 */
#include <container/lv2ui/lv2ui_port_group.h>

#include <math.h>

#include <lv2/atom/forge.h>

#include <container/lv2/shared/lv2_forge.h>
#include <metadata/port_list.h>
#include <metadata/port_set.h>

namespace urx
{
    namespace
    {
        // A value names a row only when it lies in 0 .. rows - 1 before it is
        // converted: a float outside an integer's range has no integer.
        bool row_of(float v, size_t rows, size_t *row)
        {
            // With 4 rows, 3.9 gives row 3, while 4.0, -0.5 and NaN are refused. With no rows,
            // every value is refused.
            if ((!isfinite(v)) || (v < 0.0f) || (v >= float(rows)))
                return false;
            *row = size_t(v);
            return *row < rows;
        }
    }

    LV2UIPortGroup::LV2UIPortGroup(const port_t *meta, LV2Extensions *ext):
        LV2UIPort(meta, ext),
        row_count(port_set_rows(meta)),
        member_count(port_set_columns(meta)),
        row(0)
    {
        // A refused start value leaves row at the 0 set above.
        row_of(meta->start, row_count, &row);
    }

    float LV2UIPortGroup::getValue()
    {
        return float(row);
    }

    void LV2UIPortGroup::setValue(float v)
    {
        size_t r;
        // Choosing the current row again sends nothing.
        if ((!row_of(v, row_count, &r)) || (r == row))
            return;
        row = r;
        send_state_change();
    }

    LV2_URID LV2UIPortGroup::get_type_urid()
    {
        return ext->forge.Int;
    }

    bool LV2UIPortGroup::serialize()
    {
        return lv2_forge_ok(&ext->forge, lv2_atom_forge_int(&ext->forge, int32_t(row)));
    }

    void LV2UIPortGroup::deserialize(const LV2_Atom *atom)
    {
        const int32_t v = reinterpret_cast<const LV2_Atom_Int *>(atom)->body;
        // The sign is tested first, because a negative number cast to size_t would turn into a
        // huge one.
        if ((v >= 0) && (size_t(v) < row_count))
            row = size_t(v);
    }
}
