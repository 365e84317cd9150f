#ifndef URX_CORE_PORT_VALUES_H_
#define URX_CORE_PORT_VALUES_H_

#include <math.h>

#include <metadata/port.h>
#include <metadata/port_list.h>

// The value rules of control ports, the same in every adapter; each port
// class keeps its own fields and applies these to them.

namespace urx
{
    // Audio thread: the host's value of an input control, limited to the
    // port's range. A NaN passes, so that it shows as a change.
    float input_control_value(const port_t *meta, float v);

    // Any thread: a value from an editor message or the host's state,
    // limited to the port's range; a NaN falls back to the default.
    float restored_control_value(const port_t *meta, float v);

    // Audio thread: true when an input control's value differs from the one
    // of the last cycle; a NaN on either side counts as a change.
    inline bool input_control_changed(float value, float last)
    {
        return value != last;
    }

    // Audio thread: what an output control or meter holds after the plug-in
    // wrote v: v limited to the range; a peak port keeps the larger
    // magnitude of the two (a NaN never replaces its value). Inline, as the
    // plug-in writes its meters on every cycle.
    inline float output_control_value(const port_t *meta, float current, float v)
    {
        v = limit_value(meta, v);
        if ((meta->flags & FLAG_PEAK) && (!(fabsf(v) > fabsf(current))))
            return current;
        return v;
    }

    // Audio thread: what an output control holds at the start of a cycle, or
    // once its value was handed on: 0 for a peak port, else the value.
    inline float output_control_reset(const port_t *meta, float current)
    {
        return (meta->flags & FLAG_PEAK) ? 0.0f : current;
    }

    // The rule of an output control prepared from its description once, for
    // a port written on every cycle: the bounds its flags declare (an
    // infinity where there is none, which no value passes) and whether it
    // keeps the peak.
    struct output_rule_t
    {
            float lower;
            float upper;
            bool  peak;
    };

    // Any thread.
    inline output_rule_t output_control_rule(const port_t *meta)
    {
        return { (meta->flags & FLAG_LOWER) ? meta->min : -INFINITY,
                 (meta->flags & FLAG_UPPER) ? meta->max : INFINITY,
                 (meta->flags & FLAG_PEAK) != 0 };
    }

    // Audio thread: v limited to the prepared bounds.
    inline float output_control_limit(const output_rule_t &rule, float v)
    {
        if (v > rule.upper)
            return rule.upper;
        if (v < rule.lower)
            return rule.lower;
        return v;
    }

    // Audio thread: what a peak port holds after a limited value v; a NaN
    // never replaces its value.
    inline float output_control_peak(float current, float v)
    {
        return (fabsf(v) > fabsf(current)) ? v : current;
    }

    // Any thread: a peak meter whose range starts at 0, the meters of this
    // product, so that the value it holds is never negative once it started
    // at 0.
    inline bool output_peak_from_zero(const output_rule_t &rule)
    {
        return rule.peak && (rule.lower == 0.0f) && (rule.upper >= 0.0f);
    }

    // Audio thread: output_control_value() of a peak meter from zero whose
    // held value is not negative, with the same bits for every v, NaN
    // included: a NaN passes the upper bound and then never compares larger,
    // and neither does a value below 0, which the lower bound would make 0.
    inline float output_peak_from_zero_value(const output_rule_t &rule, float current, float v)
    {
        const float limited = (rule.upper < v) ? rule.upper : v;
        return (limited > current) ? limited : current;
    }

    // Audio thread: output_control_value() by the prepared rule; the same
    // result for every value.
    inline float output_control_value(const output_rule_t &rule, float current, float v)
    {
        v = output_control_limit(rule, v);
        return (rule.peak) ? output_control_peak(current, v) : v;
    }

    // Audio thread: output_control_reset() by the prepared rule.
    inline float output_control_reset(const output_rule_t &rule, float current)
    {
        return (rule.peak) ? 0.0f : current;
    }
}

#endif // URX_CORE_PORT_VALUES_H_
