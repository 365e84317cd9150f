/*
 * Turns a port's metadata into the range hint that a LADSPA host reads: flags, bounds and a
 * default. The unit decides the flags and bounds first. A default is then added for control ports
 * whose unit branch has not picked one, since LADSPA can only name a few fixed points and not an
 * arbitrary start value.
 */
#include <container/ladspa/ladspa_range_hint.h>

#include <math.h>
#include <metadata/port_list.h>
#include <metadata/units.h>

namespace urx
{
    namespace
    {
        // A bound without its flag keeps the 0 set by ladspa_range_hint() and means nothing to the
        // host.
        void set_bounds(const port_t *p, LADSPA_PortRangeHint *h)
        {
            if (p->flags & FLAG_LOWER)
            {
                h->HintDescriptor |= LADSPA_HINT_BOUNDED_BELOW;
                h->LowerBound = p->min;
            }
            if (p->flags & FLAG_UPPER)
            {
                h->HintDescriptor |= LADSPA_HINT_BOUNDED_ABOVE;
                h->UpperBound = p->max;
            }
        }

        // The ends are tested before the fixed values, so a list from 1 to 4 that starts at 1
        // gives the minimum, not DEFAULT_1. A start inside the list, such as 2 in 0 to 3, gives 0
        // and leaves the choice to value_default().
        LADSPA_PortRangeHintDescriptor enum_default(float start, float lower, float upper)
        {
            if (start == lower)
                return LADSPA_HINT_DEFAULT_MINIMUM;
            if (start == upper)
                return LADSPA_HINT_DEFAULT_MAXIMUM;
            if (start == 1.0f)
                return LADSPA_HINT_DEFAULT_1;
            if (start == 0.0f)
                return LADSPA_HINT_DEFAULT_0;
            return 0;
        }

        // The closest of LADSPA's fixed default points.
        LADSPA_PortRangeHintDescriptor value_default(const port_t *p)
        {
            const float start = p->start;
            if (start == 1.0f)
                return LADSPA_HINT_DEFAULT_1;
            if (start == 0.0f)
                return LADSPA_HINT_DEFAULT_0;
            if (start == 100.0f)
                return LADSPA_HINT_DEFAULT_100;
            if (start == 440.0f)
                return LADSPA_HINT_DEFAULT_440;

            const bool lower = p->flags & FLAG_LOWER;
            const bool upper = p->flags & FLAG_UPPER;
            if (lower && upper)
            {
                // Past these two tests min < start < max holds for ordinary numbers, so the linear
                // divisor below cannot be zero.
                if (start <= p->min)
                    return LADSPA_HINT_DEFAULT_MINIMUM;
                if (start >= p->max)
                    return LADSPA_HINT_DEFAULT_MAXIMUM;
                // A logarithmic port with a minimum of 0 gives NaN here and
                // falls through both comparisons to the middle.
                const float r = (p->flags & FLAG_LOG) ?
                    (logf(start) - logf(p->min)) / (logf(p->max) - logf(p->min)) :
                    (start - p->min) / (p->max - p->min);
                // A linear port from 0 to 10 that starts at 3 gives 0.3 and is low. A logarithmic
                // one from 20 to 20000 that starts at 2000 gives about 0.667 and is high, though
                // linearly it would be near 0.1.
                if (r <= 0.33f)
                    return LADSPA_HINT_DEFAULT_LOW;
                if (r >= 0.66f)
                    return LADSPA_HINT_DEFAULT_HIGH;
                return LADSPA_HINT_DEFAULT_MIDDLE;
            }
            if (lower)
                return LADSPA_HINT_DEFAULT_MINIMUM;
            if (upper)
                return LADSPA_HINT_DEFAULT_MAXIMUM;
            return 0;
        }
    }

    LADSPA_PortRangeHint ladspa_range_hint(const port_t *p)
    {
        LADSPA_PortRangeHint h;
        h.HintDescriptor = 0;
        h.LowerBound     = 0.0f;
        h.UpperBound     = 0.0f;

        switch (p->unit)
        {
            case UNIT_BOOL:
                h.HintDescriptor = LADSPA_HINT_TOGGLED | LADSPA_HINT_BOUNDED_BELOW |
                    ((p->start > 0.0f) ? LADSPA_HINT_DEFAULT_1 : LADSPA_HINT_DEFAULT_0);
                h.UpperBound = 1.0f;
                break;
            case UNIT_ENUM:
                h.HintDescriptor = LADSPA_HINT_INTEGER | LADSPA_HINT_BOUNDED_BELOW | LADSPA_HINT_BOUNDED_ABOVE;
                h.LowerBound     = (p->flags & FLAG_LOWER) ? p->min : 0.0f;
                // Items count up in steps of 1 from the lower bound: four items from 0 end at 3.
                h.UpperBound     = h.LowerBound + float(list_size(p->items)) - 1.0f;
                h.HintDescriptor |= enum_default(p->start, h.LowerBound, h.UpperBound);
                break;
            // Bounded like the default case, but the logarithmic hint is left out even if the port
            // has FLAG_LOG.
            case UNIT_SAMPLES:
                set_bounds(p, &h);
                break;
            default:
                set_bounds(p, &h);
                if (p->flags & FLAG_LOG)
                    h.HintDescriptor |= LADSPA_HINT_LOGARITHMIC;
                break;
        }

        // Zero under the mask means that no default was chosen. Audio ports carry buffers, so they
        // get none.
        if ((p->role != ROLE_AUDIO) && ((h.HintDescriptor & LADSPA_HINT_DEFAULT_MASK) == 0))
            h.HintDescriptor |= value_default(p);

        return h;
    }
}
