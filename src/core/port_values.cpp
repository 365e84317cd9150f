/*
 * Limits control values by the port's metadata; a NaN being restored becomes the port's start
 * value instead.
 */
#include <core/port_values.h>

#include <math.h>

#include <metadata/port_list.h>

namespace urx
{
    float input_control_value(const port_t *meta, float v)
    {
        return limit_value(meta, v);
    }

    float restored_control_value(const port_t *meta, float v)
    {
        return (isnan(v)) ? meta->start : limit_value(meta, v);
    }
}
